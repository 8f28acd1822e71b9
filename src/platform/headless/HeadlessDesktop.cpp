#include "platform/headless/HeadlessDesktop.h"

#include "platform/Locale.h"
#include "platform/UserMessages.h"

namespace headless {

namespace {
Desktop& instance() {
    static Desktop d;
    return d;
}
}  // namespace

Desktop& desktop() { return instance(); }
void resetDesktop() { instance() = Desktop{}; }

}  // namespace headless

namespace platform {

void showErrorMessage(const std::string& message) { headless::desktop().errorMessages.push_back(message); }
char decimalSeparator() { return headless::desktop().decimalSeparator; }

}  // namespace platform
