// headless backend: the desktop record, message boxes, locale, fonts.
#include "platform/headless/HeadlessDesktop.h"

#include "platform/Dialogs.h"
#include "platform/Font.h"
#include "platform/Locale.h"

namespace headless {

// Built on first use. The object keeps its address for the whole run, so references to it survive
// resetDesktop, which assigns new contents in place.
Desktop& desktop() {
    static Desktop d;
    return d;
}

void resetDesktop() { desktop() = Desktop{}; }  // timers belong to their owners and die with them

}  // namespace headless

namespace platform {

void showErrorMessage(const std::string& message) {
    // Recorded before the modal run opens, so a whileModal hook can already read the message.
    headless::desktop().errorMessages.push_back(message);
    headless::OpenModalRun modal;
}

bool confirm(const std::string& question) {
    auto& d = headless::desktop();
    d.questions.push_back(question);
    headless::OpenModalRun modal;
    // Checked after the hook has run, so whileModal can still supply the answer to this question.
    if (d.answers.empty()) return false;
    const bool yes = d.answers.front();
    d.answers.pop_front();
    return yes;
}

void showStandardErrorBox(const std::string& text) {
    headless::desktop().standardErrors.push_back(text);
    headless::OpenModalRun modal;
}

char decimalSeparator() { return headless::desktop().decimalSeparator; }

ShortDateFormat shortDateFormat() { return headless::desktop().shortDate; }

MonthNames monthNames() { return headless::desktop().monthNames; }

MonthNames abbreviatedMonthNames() { return headless::desktop().abbreviatedMonthNames; }

int screenPixelsPerInch() { return headless::desktop().pixelsPerInch; }

uint32_t colorToRgb(int32_t color) {
    const uint32_t c = static_cast<uint32_t>(color);
    // A top byte of 0xFF marks a system colour, with its index in the low byte. Such values must
    // be resolved before the byte swap below.
    if ((c & 0xFF000000u) == 0xFF000000u) {
        switch (c & 0xFF) {
            case 5: return 0xFFFFFF;   // window background
            case 15: return 0xF0F0F0;  // button face
            default: return 0x000000;  // texts and the rest
        }
    }
    if (color == fontColor::none || color == fontColor::controlDefault) return 0x000000;
    // Swaps red and blue, since the input holds red in its low byte: 0x00112233 becomes 0x332211.
    // The top byte is dropped.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace platform
