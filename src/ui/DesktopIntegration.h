#pragma once
// What makes the tray program part of the Windows desktop: the global
// capture hotkey, starting with Windows, and the user's settings file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/SettingsFile.h"
#include "platform/DropTarget.h"
#include "platform/Hotkey.h"
#include "platform/Tray.h"
#include "platform/Window.h"
#include "ui/MainMenus.h"
#include "ui/ToolSettings.h"

namespace ui {

inline constexpr const char* kRunValueName = "Velmora";
inline constexpr const char* kHotkeySetting = "Hotkey";

// Windows gives no Ctrl+Alt+Shift combination a meaning of its own (the Win
// key combinations are its shortcuts), and common programs leave this one
// free (Ctrl+Alt+V is Office's Paste Special, without Shift); V for Velmora.
inline constexpr platform::Hotkey kDefaultCaptureHotkey{true, true, true, false, 'V'};

// The Run value: the executable's full path in double quotes, so that a
// path with blanks is one program name.
std::string runValueCommand(const std::string& executablePath);

// The hotkey the settings name, the default when they name none, one that
// does not parse or one without Ctrl, Alt or Win.
platform::Hotkey captureHotkeyFrom(const io::Settings& settings);
// The text of a hotkey the settings name that captureHotkeyFrom passes over.
std::optional<std::string> refusedCaptureHotkey(const io::Settings& settings);

// The tray's extras: the global capture hotkey with its "Settings..." dialog,
// "Start with Windows", files dropped on the window, and what the tray menu
// shows when it opens.
class DesktopIntegration {
public:
    struct Actions {
        std::function<void()> captureHotkeyPressed;
        std::function<void(const std::vector<std::string>& paths)> filesDropped;
        std::function<bool()> clipboardHasImage;  // "Paste image" is greyed without one
    };
    // Registers the hotkey the settings name and accepts dropped files.
    DesktopIntegration(platform::NativeWindow& window, platform::TrayIcon& trayIcon, TrayMenu& trayMenu,
                       Actions actions);

    void switchStartWithWindows();
    void editSettings();

private:
    void registerCaptureHotkey();
    bool startsWithWindows() const;
    void refreshTrayMenu();

    platform::TrayIcon& trayIcon_;
    TrayMenu& trayMenu_;
    Actions actions_;
    platform::Hotkey captureHotkey_ = kDefaultCaptureHotkey;
    std::unique_ptr<platform::GlobalHotkey> hotkeyRegistration_;
    std::unique_ptr<platform::FileDropTarget> dropTarget_;
};

}  // namespace ui
