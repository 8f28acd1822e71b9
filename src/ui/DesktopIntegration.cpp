/*
 * Ties the tray program to the desktop: the capture hotkey, the Run value, dropped files and the
 * state of the tray menu. captureHotkey_ is the hotkey wanted, while hotkeyRegistration_ is the
 * one held and may be empty. The constructor and editSettings both set the first and then call
 * registerCaptureHotkey, which brings the second and the menu caption in line with it.
 */
#include "ui/DesktopIntegration.h"

#include "platform/Dialogs.h"
#include "platform/Menu.h"
#include "platform/Process.h"
#include "platform/Screen.h"
#include "platform/StartWithWindows.h"
#include "platform/Tray.h"
#include "ui/EventEdge.h"
#include "ui/MainWindowParts.h"

namespace ui {

namespace {

constexpr const char* kCaptureCaption = "&Capture";

}  // namespace

std::string runValueCommand(const std::string& executablePath) { return "\"" + executablePath + "\""; }

// Empty both when no hotkey is set and when the one set is acceptable, so captureHotkeyFrom checks
// for missing text itself.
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
    // This parse has a result, because refusedCaptureHotkey has already parsed the same text and
    // found it acceptable.
    return *platform::parseHotkey(*text);
}

DesktopIntegration::DesktopIntegration(platform::NativeWindow& window, platform::TrayIcon& trayIcon,
                                       TrayMenu& trayMenu, Actions actions)
    : trayIcon_(trayIcon), trayMenu_(trayMenu), actions_(std::move(actions)) {
    const io::Settings settings = io::readSettingsFile(settingsFilePath());
    captureHotkey_ = captureHotkeyFrom(settings);
    registerCaptureHotkey();
    if (const auto refused = refusedCaptureHotkey(settings))
        trayIcon_.showBalloon("Velmora", "The hotkey " + *refused + " needs Ctrl, Alt or Win; " +
                                             platform::hotkeyText(captureHotkey_) +
                                             " is used. Choose another one in Settings...");
    dropTarget_ = platform::acceptDroppedFiles(window, actions_.filesDropped);
    // The callback keeps this, so the menu must not open after this object is gone.
    trayMenu_.root.onOpen = [this] { refreshTrayMenu(); };
}

// A hotkey that another program holds is said once, in a balloon; the
// program goes on without one, and "&Capture" then shows none.
void DesktopIntegration::registerCaptureHotkey() {
    const platform::Hotkey hotkey = captureHotkey_;
    // The old registration is released first; the assignment alone would request the new hotkey
    // while the old one was still held, and choosing the same hotkey again could then clash with
    // itself.
    hotkeyRegistration_.reset();
    hotkeyRegistration_ = platform::registerGlobalHotkey(hotkey, actions_.captureHotkeyPressed);
    if (hotkeyRegistration_) {
        // In a Windows menu, the text after the tab stands in a column of its own at the right.
        trayMenu_.capture->caption = std::string(kCaptureCaption) + "\t" + platform::hotkeyText(hotkey);
    } else {
        trayMenu_.capture->caption = kCaptureCaption;
        trayIcon_.showBalloon("Velmora", "The hotkey " + platform::hotkeyText(hotkey) +
                                             " is in use by another program. Choose another one in Settings...");
    }
}

bool DesktopIntegration::startsWithWindows() const {
    // A Run value that names another path counts as off, and switching then overwrites it with
    // this executable's path.
    return platform::readUserRunValue(kRunValueName) == runValueCommand(platform::executablePath());
}

void DesktopIntegration::switchStartWithWindows() {
    if (startsWithWindows())
        platform::deleteUserRunValue(kRunValueName);
    else
        platform::writeUserRunValue(kRunValueName, runValueCommand(platform::executablePath()));
    // Read back rather than flipped, so that the check mark shows what the Run value really holds.
    trayMenu_.startWithWindows->checked = startsWithWindows();
}

void DesktopIntegration::editSettings() {
    const auto chosen = platform::runSettingsDialog(captureHotkey_);
    if (!chosen || !platform::isGlobalHotkeyChoice(*chosen)) return;
    captureHotkey_ = *chosen;
    registerCaptureHotkey();
    // Saved even when the registration has failed, so the next start tries this hotkey again.
    io::updateSettingsFile(settingsFilePath(), {{kHotkeySetting, platform::hotkeyText(*chosen)}});
}

// Both states can change outside the program while it runs, so they are looked up each time the
// menu opens.
void DesktopIntegration::refreshTrayMenu() {
    trayMenu_.startWithWindows->checked = startsWithWindows();
    trayMenu_.pasteImage->enabled = actions_.clipboardHasImage();
}

// The monitor under the pointer is the one the hotkey captures.
void MainWindow::captureMonitorUnderPointer() {
    const platform::Point p = platform::cursorScreenPosition();
    const auto list = platform::monitors();
    for (size_t i = 0; i < list.size(); ++i) {
        const platform::Rect& m = list[i];
        // The right and bottom edges are excluded, so a pointer on a shared border belongs to one
        // monitor: with two 1920 pixels wide side by side from 0, x = 1920 is on the second.
        if (p.x >= m.left && p.x < m.left + m.width() && p.y >= m.top && p.y < m.top + m.height()) {
            placement_->chooseMonitor(static_cast<int>(i));
            break;
        }
    }
    // Runs even if no monitor matched; the earlier choice of monitor is then left as it was.
    captureWithConfirm();
}

}  // namespace ui
