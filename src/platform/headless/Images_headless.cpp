// headless backend: decodeImageFile, the clipboard's
// pictures, registerGlobalHotkey, runSettingsDialog, acceptDroppedFiles and
// the user's Run list, as records in headless::Desktop::images.
#include <stdexcept>

#include "platform/ClipboardImage.h"
#include "platform/DropTarget.h"
#include "platform/Hotkey.h"
#include "platform/ImageDecoder.h"
#include "platform/StartWithWindows.h"
#include "platform/headless/HeadlessDesktop.h"

namespace platform {

namespace {

headless::ImageDesktop& images() { return headless::desktop().images; }

class HeadlessHotkey : public GlobalHotkey {
public:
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
    std::vector<ClipboardImageFormat> offered;
    for (const auto& [format, bitmap] : images().clipboard) offered.push_back(format);
    return offered;
}

Bitmap readClipboardImage(ClipboardImageFormat format) {
    images().clipboardReads.push_back(format);
    const auto it = images().clipboard.find(format);
    if (it == images().clipboard.end()) throw ImageDecodeError("The clipboard holds no picture.");
    return it->second.clone();
}

std::unique_ptr<GlobalHotkey> registerGlobalHotkey(const Hotkey& hotkey, std::function<void()> onPressed) {
    if (images().takenHotkeys.count(hotkeyText(hotkey)) || images().registeredHotkey) return nullptr;
    images().registeredHotkey = hotkey;
    images().onHotkey = std::move(onPressed);
    return std::make_unique<HeadlessHotkey>();
}

std::optional<Hotkey> runSettingsDialog(const Hotkey& current) {
    images().settingsDialogCalls.push_back(current);
    headless::OpenModalRun modal;
    if (images().settingsDialogAnswers.empty()) return std::nullopt;
    auto answer = images().settingsDialogAnswers.front();
    images().settingsDialogAnswers.pop_front();
    return answer;
}

std::unique_ptr<FileDropTarget> acceptDroppedFiles(NativeWindow&,
                                                   std::function<void(const std::vector<std::string>&)> onDrop) {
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

void deleteUserRunValue(const std::string& name) { images().userRun.erase(name); }

}  // namespace platform
