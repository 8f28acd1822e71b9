#pragma once
#include <string>

namespace platform {

// Replaces the clipboard's contents with text (UTF-8 here) as CF_UNICODETEXT.
// Taken by value: a long text moves in rather than being copied.
void copyTextToClipboard(std::string text);

}  // namespace platform
