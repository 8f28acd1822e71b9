// headless backend: decodeImageFile, the clipboard's
// pictures, registerGlobalHotkey, runSettingsDialog, acceptDroppedFiles and
// the user's Run list, as records in headless::Desktop::images.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/ClipboardImage.h"
#include "platform/DropTarget.h"
#include "platform/Hotkey.h"
#include "platform/ImageDecoder.h"
#include "platform/StartWithWindows.h"
#include "platform/headless/HeadlessDesktop.h"

namespace platform {

namespace {

// Answers the platform's picture, hotkey, file drop and Run list calls from one shared record, the
// desktop's images member. Decoding, clipboard reads and the Settings dialog note their argument
// before anything can fail, so a refused call is recorded too. Hotkey and drop registrations put
// their callback into the record and return an object whose destructor takes it out again.
headless::ImageDesktop& images() { return headless::desktop().images; }

class HeadlessHotkey : public GlobalHotkey {
public:
    // Clears the slot without asking whose it is; registerGlobalHotkey gives out no second object
    // while registeredHotkey is set.
    ~HeadlessHotkey() override {
        images().registeredHotkey.reset();
        images().onHotkey = nullptr;
    }
};

class HeadlessDropTarget : public FileDropTarget {
public:
    ~HeadlessDropTarget() override { images().onDrop = nullptr; }
};

}  // namespace

Bitmap decodeImageFile(const std::string& path) {
    images().decodedFiles.push_back(path);
    if (const auto huge = images().hugeImageFiles.find(path); huge != images().hugeImageFiles.end())
        throw ImageDecodeError(tooLargeReason(huge->second.width, huge->second.height));
    if (const auto damaged = images().damagedImageFiles.find(path); damaged != images().damagedImageFiles.end())
        throw ImageDecodeError::rejected("The picture's data ends too early. " + damaged->second, damaged->second);
    const auto it = images().imageFiles.find(path);
    if (it == images().imageFiles.end()) throw ImageDecodeError(images().undecodableReason);
    return it->second.clone();
}

std::vector<ClipboardImageFormat> clipboardImageFormats() {
    std::vector<ClipboardImageFormat> offered = images().clipboardOrder;
    auto add = [&](ClipboardImageFormat f) {
        if (std::find(offered.begin(), offered.end(), f) == offered.end()) offered.push_back(f);
    };
    for (const auto& [format, bitmap] : images().clipboard) add(format);
    for (const auto& [format, dib] : images().clipboardDibs) add(format);
    return offered;
}

namespace {

// A picture held in a DIB format, as a program would place it: 32 bits
// per pixel, top-down rows, the 40-byte header, alpha bytes left 0.
std::vector<uint8_t> packedDibOf(const Bitmap& b) {
    std::vector<uint8_t> dib(40 + size_t(b.width()) * size_t(b.height()) * 4);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
    put32(0, 40);
    put32(4, uint32_t(b.width()));
    put32(8, uint32_t(-b.height()));
    dib[12] = 1;   // planes
    dib[14] = 32;  // bits per pixel
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) put32(40 + (size_t(y) * b.width() + x) * 4, b.at(x, y) & 0xFFFFFF);
    return dib;
}

void recordRead(ClipboardImageFormat format) {
    images().clipboardReads.push_back(format);
    if (const auto it = images().clipboardFailures.find(format); it != images().clipboardFailures.end())
        throw ImageDecodeError(it->second);
}

}  // namespace

std::vector<uint8_t> readClipboardDib(ClipboardImageFormat format) {
    recordRead(format);
    if (const auto it = images().clipboardDibs.find(format); it != images().clipboardDibs.end()) return it->second;
    const auto it = images().clipboard.find(format);
    if (it == images().clipboard.end()) throw ImageDecodeError("The clipboard holds no picture.");
    return packedDibOf(it->second);
}

Bitmap readClipboardImage(ClipboardImageFormat format) {
    recordRead(format);
    const auto it = images().clipboard.find(format);
    if (it == images().clipboard.end()) throw ImageDecodeError("The clipboard holds no picture.");
    return it->second.clone();
}

std::unique_ptr<GlobalHotkey> registerGlobalHotkey(const Hotkey& hotkey, std::function<void()> onPressed) {
    // Null for a hotkey held elsewhere as well as for a second one of our own; the record is left
    // as it was.
    if (images().takenHotkeys.count(hotkeyText(hotkey)) || images().registeredHotkey) return nullptr;
    images().registeredHotkey = hotkey;
    images().onHotkey = std::move(onPressed);
    return std::make_unique<HeadlessHotkey>();
}

std::optional<Hotkey> runSettingsDialog(const Hotkey& current) {
    images().settingsDialogCalls.push_back(current);
    // Opened before the answers are looked at, so whileModal can still script the answer to this
    // very call.
    headless::OpenModalRun modal;
    if (images().settingsDialogAnswers.empty()) return std::nullopt;
    auto answer = images().settingsDialogAnswers.front();
    images().settingsDialogAnswers.pop_front();
    return answer;
}

std::unique_ptr<FileDropTarget> acceptDroppedFiles(NativeWindow&,
                                                   std::function<void(const std::vector<std::string>&)> onDrop) {
    // The window plays no part: there is one handler, and a later call replaces it.
    images().onDrop = std::move(onDrop);
    return std::make_unique<HeadlessDropTarget>();
}

std::optional<std::string> readUserRunValue(const std::string& name) {
    const auto it = images().userRun.find(name);
    if (it == images().userRun.end()) return std::nullopt;
    return it->second;
}

void writeUserRunValue(const std::string& name, const std::string& command) {
    if (!images().userRunWritable) throw std::runtime_error("Cannot change the registry value \"" + name + "\". Access is denied.");
    images().userRun[name] = command;
}

// An absent name is no error.
void deleteUserRunValue(const std::string& name) { images().userRun.erase(name); }

}  // namespace platform
