/*
 * Edits an axis's symbol and unit as UTF-8 although the axis holds them in ANSI. The texts are
 * converted for the dialog, which receives axisTextsRefusal as its check, and are converted back
 * only once it reports acceptance.
 */
#include "ui/AxisPropertiesDialog.h"

#include <algorithm>

#include "io/ChartFile.h"
#include "platform/Forms.h"
#include "platform/Strings.h"

namespace ui {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends to found each character of utf8 that the code page cannot hold
// and found does not hold yet.
void addUnstorableCharacters(const std::string& utf8, std::string& found) {
    for (size_t start = 0; start < utf8.size();) {
        // Starting one past the first byte guarantees progress even when the text begins with a
        // stray continuation byte.
        size_t end = start + 1;
        while (end < utf8.size() && isContinuationByte(utf8[end])) ++end;
        const std::string character = utf8.substr(start, end - start);
        // The caller passes the same found for both texts, so a character in symbol and unit is
        // named once.
        if (!platform::utf8ToAnsiExactly(character) && found.find(character) == std::string::npos) found += character;
        start = end;
    }
}

}  // namespace

std::string axisTextsRefusal(const std::string& symbol, const std::string& unit) {
    std::string characters;
    addUnstorableCharacters(symbol, characters);
    addUnstorableCharacters(unit, characters);
    if (characters.empty()) return {};
    // Counts characters, not bytes, by skipping continuation bytes: a lone omega is the two bytes
    // CE A9 and still gets the singular wording.
    const bool one = std::count_if(characters.begin(), characters.end(), [](char c) { return !isContinuationByte(c); }) == 1;
    return std::string(one ? "The character \"" : "The characters \"") + characters +
           "\" cannot be stored in a chart file; use only characters of the system's code page.";
}

void editAxisSymbolAndUnit(CalibrationAxis& axis) {
    std::string symbol = platform::ansiToUtf8(axis.axisSymbol);
    std::string unit = platform::ansiToUtf8(axis.axisUnit);
    if (!platform::runAxisPropertiesDialog(symbol, unit, axisTextsRefusal)) return;
    axis.axisSymbol = io::axisTextToAnsi(symbol);
    axis.axisUnit = io::axisTextToAnsi(unit);
}

}  // namespace ui
