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
#include "ui/MainWindow.h"

namespace ui {

namespace {

constexpr const char* kCaptureCaption = "&Capture";

}  // namespace

std::string runValueCommand(const std::string& executablePath) { return "\"" + executablePath + "\""; }

std::optional<std::string> refusedCaptureHotkey(const io::Settings& settings) {
    const auto text = settings.get(kHotkeySetting);
    if (!text) return std::nullopt;
    const auto hotkey = platform::parseHotkey(*text);
    if (hotkey && platform::isGlobalHotkeyChoice(*hotkey)) return std::nullopt;
    return text;
}

platform::Hotkey captureHotkeyFrom(const io::Settings& settings) {
    const auto text = settings.get(kHotkeySetting);
    if (!text || refusedCaptureHotkey(settings)) return kDefaultCaptureHotkey;
    return *platform::parseHotkey(*text);
}

void MainWindow::startDesktopIntegration() {
    const io::Settings settings = io::readSettingsFile(settingsFilePath());
    desktop_.captureHotkey = captureHotkeyFrom(settings);
    registerCaptureHotkey();
    if (const auto refused = refusedCaptureHotkey(settings))
        trayIcon_->showBalloon("Velmora", "The hotkey " + *refused + " needs Ctrl, Alt or Win; " +
                                              platform::hotkeyText(desktop_.captureHotkey) +
                                              " is used. Choose another one in Settings...");
    desktop_.dropTarget = platform::acceptDroppedFiles(
        *window_, [this](const std::vector<std::string>& paths) { userAction([&] { openDroppedFiles(paths); }); });
    trayMenu_.root.onOpen = [this] { refreshTrayMenu(); };
}

// A hotkey that another program holds is said once, in a balloon; the
// program goes on without one, and "&Capture" then shows none.
void MainWindow::registerCaptureHotkey() {
    const platform::Hotkey hotkey = desktop_.captureHotkey;
    desktop_.hotkeyRegistration.reset();
    desktop_.hotkeyRegistration =
        platform::registerGlobalHotkey(hotkey, [this] { userAction([&] { captureMonitorUnderPointer(); }); });
    if (desktop_.hotkeyRegistration) {
        trayMenu_.capture->caption = std::string(kCaptureCaption) + "\t" + platform::hotkeyText(hotkey);
    } else {
        trayMenu_.capture->caption = kCaptureCaption;
        trayIcon_->showBalloon("Velmora", "The hotkey " + platform::hotkeyText(hotkey) +
                                              " is in use by another program. Choose another one in Settings...");
    }
}

void MainWindow::captureMonitorUnderPointer() {
    const platform::Point p = platform::cursorScreenPosition();
    const auto list = platform::monitors();
    for (size_t i = 0; i < list.size(); ++i) {
        const platform::Rect& m = list[i];
        if (p.x >= m.left && p.x < m.left + m.width() && p.y >= m.top && p.y < m.top + m.height()) {
            placement_.monitorIndex = static_cast<int>(i);
            break;
        }
    }
    captureWithConfirm();
}

bool MainWindow::startsWithWindows() const {
    return platform::readUserRunValue(kRunValueName) == runValueCommand(platform::executablePath());
}

void MainWindow::switchStartWithWindows() {
    if (startsWithWindows())
        platform::deleteUserRunValue(kRunValueName);
    else
        platform::writeUserRunValue(kRunValueName, runValueCommand(platform::executablePath()));
    trayMenu_.startWithWindows->checked = startsWithWindows();
}

void MainWindow::editSettings() {
    const auto chosen = platform::runSettingsDialog(desktop_.captureHotkey);
    if (!chosen || !platform::isGlobalHotkeyChoice(*chosen)) return;
    desktop_.captureHotkey = *chosen;
    registerCaptureHotkey();
    io::updateSettingsFile(settingsFilePath(), {{kHotkeySetting, platform::hotkeyText(*chosen)}});
}

void MainWindow::refreshTrayMenu() {
    trayMenu_.startWithWindows->checked = startsWithWindows();
    trayMenu_.pasteImage->enabled = clipboardHasImage();
}

}  // namespace ui
