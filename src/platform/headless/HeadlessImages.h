#pragma once
// The headless desktop's pictures, clipboard pictures, global hotkeys, file
// drops, the user's Run list, the Settings dialog and tray balloons.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ClipboardImage.h"
#include "platform/Geometry.h"
#include "platform/Hotkey.h"

namespace headless {

struct ImageDesktop {
    // What the image decoder makes of a path: its picture, a size too large
    // to hold (decoded as the size check sees it), or else the reason below.
    std::map<std::string, platform::Bitmap> imageFiles;
    std::map<std::string, platform::Size> hugeImageFiles;
    std::map<std::string, std::string> damagedImageFiles;  // path -> the system's code the decoder gives
    std::string undecodableReason = "No imaging component suitable to complete this operation was found.";
    std::vector<std::string> decodedFiles;  // decodeImageFile calls, in order

    // The clipboard's pictures by format; reads are recorded in order. A
    // DIB format reads as a 32-bit DIB of its picture, or as the bytes in
    // clipboardDibs; a format in clipboardFailures fails with that reason.
    // The formats are listed in clipboardOrder first, then by format.
    std::map<platform::ClipboardImageFormat, platform::Bitmap> clipboard;
    std::map<platform::ClipboardImageFormat, std::vector<uint8_t>> clipboardDibs;
    std::map<platform::ClipboardImageFormat, std::string> clipboardFailures;
    std::vector<platform::ClipboardImageFormat> clipboardOrder;
    std::vector<platform::ClipboardImageFormat> clipboardReads;

    // Hotkeys held by other programs (hotkeyText), and the one registered.
    std::set<std::string> takenHotkeys;
    std::optional<platform::Hotkey> registeredHotkey;
    std::function<void()> onHotkey;  // press it: onHotkey()

    std::function<void(const std::vector<std::string>&)> onDrop;  // drop files: onDrop({...})

    std::map<std::string, std::string> userRun;  // name -> command
    bool userRunWritable = true;

    std::vector<platform::Hotkey> settingsDialogCalls;
    std::deque<std::optional<platform::Hotkey>> settingsDialogAnswers;  // none left: Cancel

    std::vector<std::pair<std::string, std::string>> balloons;  // title, text
};

}  // namespace headless
