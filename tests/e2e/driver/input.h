// Keyboard and wheel input as a user's would arrive. The pointer itself is
// moved and clicked with xdotool on the X side: a pointer move injected here
// makes Wine warp the X pointer, and the X server reports the previous
// position again afterwards.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// A key by name (ESC, RETURN, DOWN, F4, OEM_PLUS, A..Z, 0..9, ...) or by
// virtual-key number.
bool keyCode(std::wstring name, WORD& vk);
// One press with the modifiers held, then AFTER ms for the program to act.
void pressKey(WORD vk, bool ctrl, bool shift, bool alt, DWORD after = 40);
// The characters as typed, whatever the keyboard layout.
void typeText(const std::wstring& text);
// Turns the wheel where the pointer is.
void turnWheel(long delta);

}  // namespace e2e
