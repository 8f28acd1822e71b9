#pragma once
// A system-wide hotkey: a key with modifiers that reaches the program
// whichever window has the focus.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct Hotkey {
    bool ctrl = false, alt = false, shift = false, win = false;
    int key = 0;  // Windows virtual-key code; 0 is no key
    bool operator==(const Hotkey&) const = default;
};

// Portable. "Ctrl+Alt+Shift+V", modifiers in this order, then the key:
// "A".."Z", "0".."9", "F1".."F24", "Num 0".."Num 9", or "#<code>" for any
// other key. parseHotkey takes that text back (modifier names in any case
// and order) and refuses a text without a key or with an unknown word.
std::string hotkeyText(const Hotkey& hotkey);
std::optional<Hotkey> parseHotkey(const std::string& text);

// Portable. A system-wide hotkey holds Ctrl, Alt or Win: a plain key, or one
// with Shift alone, would take that key from every other program.
bool isGlobalHotkeyChoice(const Hotkey& hotkey);

class GlobalHotkey {
public:
    virtual ~GlobalHotkey() = default;  // unregisters
};

// Backend: registers the hotkey; null when the system refuses it (another
// program holds that combination).
std::unique_ptr<GlobalHotkey> registerGlobalHotkey(const Hotkey& hotkey, std::function<void()> onPressed);

// Backend: the "Settings" dialog: one hotkey control preset with current,
// "OK" (default) and "Cancel". The chosen hotkey on OK.
std::optional<Hotkey> runSettingsDialog(const Hotkey& current);

}  // namespace platform
