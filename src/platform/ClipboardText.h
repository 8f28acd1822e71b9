#pragma once
#include <string>

namespace platform {

// Replaces the clipboard's contents with text (UTF-8 here) as CF_UNICODETEXT.
void copyTextToClipboard(const std::string& text);

}  // namespace platform
