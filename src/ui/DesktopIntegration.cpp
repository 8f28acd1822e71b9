// The main window's tray extras: the global capture hotkey and its
// "Settings..." dialog, "Start with Windows", and what the tray menu shows
// when it opens.
#include "ui/DesktopIntegration.h"

#include "platform/Dialogs.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/StartWithWindows.h"
#include "platform/Tray.h"
#include "ui/EventEdge.h"
#include "ui/Unit1.h"

namespace {

constexpr const char* kCaptureCaption = "&Capture";

}  // namespace

std::string settingsFilePath() {
    std::string folder = platform::environmentVariable("APPDATA").value_or("");
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder + "Velmora\\Settings.ini";
}

std::string runValueCommand(const std::string& executablePath) { return "\"" + executablePath + "\""; }

platform::Hotkey captureHotkeyFrom(const io::Settings& settings) {
    const auto text = settings.get(kHotkeySetting);
    if (!text) return kDefaultCaptureHotkey;
    return platform::parseHotkey(*text).value_or(kDefaultCaptureHotkey);
}

void TForm1::startDesktopIntegration() {
    desktopIntegration.settings = io::readSettingsFile(settingsFilePath());
    desktopIntegration.captureHotkey = captureHotkeyFrom(desktopIntegration.settings);
    registerCaptureHotkey();
    desktopIntegration.dropTarget = platform::acceptDroppedFiles(
        *window, [this](const std::vector<std::string>& paths) { guarded([&] { openDroppedFiles(paths); }); });
    PopupMenu2.onOpen = [this] { refreshTrayMenu(); };
}

// A hotkey that another program holds is said once, in a balloon; the
// program goes on without one, and "&Capture" then shows none.
void TForm1::registerCaptureHotkey() {
    const platform::Hotkey hotkey = desktopIntegration.captureHotkey;
    desktopIntegration.hotkeyRegistration.reset();
    desktopIntegration.hotkeyRegistration =
        platform::registerGlobalHotkey(hotkey, [this] { guarded([&] { captureMonitorUnderPointer(); }); });
    if (desktopIntegration.hotkeyRegistration) {
        Capture1->caption = std::string(kCaptureCaption) + "\t" + platform::hotkeyText(hotkey);
    } else {
        Capture1->caption = kCaptureCaption;
        TrayIcon1->showBalloon("Velmora", "The hotkey " + platform::hotkeyText(hotkey) +
                                              " is in use by another program. Choose another one in Settings...");
    }
}

void TForm1::captureMonitorUnderPointer() {
    const platform::Point p = platform::cursorScreenPosition();
    const auto list = platform::monitors();
    for (size_t i = 0; i < list.size(); ++i) {
        const platform::Bounds& m = list[i];
        if (p.x >= m.left && p.x < m.left + m.width && p.y >= m.top && p.y < m.top + m.height) {
            monitorIndex = static_cast<int>(i);
            break;
        }
    }
    captureWithConfirm();
}

bool TForm1::startsWithWindows() const {
    return platform::readUserRunValue(kRunValueName) == runValueCommand(platform::executablePath());
}

void TForm1::Startwithwindows1Click() {
    if (startsWithWindows())
        platform::deleteUserRunValue(kRunValueName);
    else
        platform::writeUserRunValue(kRunValueName, runValueCommand(platform::executablePath()));
    Startwithwindows1->checked = startsWithWindows();
}

void TForm1::Settings1Click() {
    const auto chosen = platform::runSettingsDialog(desktopIntegration.captureHotkey);
    if (!chosen || chosen->key == 0) return;
    desktopIntegration.captureHotkey = *chosen;
    desktopIntegration.settings.set(kHotkeySetting, platform::hotkeyText(*chosen));
    registerCaptureHotkey();
    io::writeSettingsFile(settingsFilePath(), desktopIntegration.settings);
}

void TForm1::refreshTrayMenu() {
    Startwithwindows1->checked = startsWithWindows();
    Pasteimage1->enabled = clipboardHasImage();
}
