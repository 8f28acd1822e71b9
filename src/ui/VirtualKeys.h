#pragma once
// The Windows virtual-key codes the main window answers, as its key events
// carry them.

namespace ui::vk {

inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kA = 0x41;
inline constexpr int kC = 0x43;
inline constexpr int kK = 0x4B;
inline constexpr int kM = 0x4D;
inline constexpr int kR = 0x52;
inline constexpr int kS = 0x53;
inline constexpr int kT = 0x54;
inline constexpr int kV = 0x56;
inline constexpr int kY = 0x59;
inline constexpr int kZ = 0x5A;
inline constexpr int kAdd = 0x6B;       // keypad +
inline constexpr int kSubtract = 0x6D;  // keypad -
inline constexpr int kOemPlus = 0xBB;   // main keyboard + (=)
inline constexpr int kOemMinus = 0xBD;  // main keyboard -

}  // namespace ui::vk
