/*
 * Builds key and wheel events and hands them to SendInput, so they join the system's input stream
 * instead of going to a chosen window. keyCode turns a name into the virtual key that pressKey
 * sends, while typeText bypasses virtual keys and sends characters. The sending functions sleep
 * afterwards, so each call blocks while the program reacts.
 */
#include "input.h"

#include <cwctype>

#include "common.h"

namespace e2e {

namespace {

void sendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
        // These keys share scan codes with others, mostly on the numeric keypad; without the
        // extended flag VK_LEFT could pass for keypad 4.
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_DIVIDE:
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default: break;
    }
    SendInput(1, &in, sizeof in);
}

}  // namespace

bool keyCode(std::wstring name, WORD& vk) {
    for (auto& c : name) c = static_cast<wchar_t>(towupper(c));
    struct Named {
        const wchar_t* name;
        WORD vk;
    };
    static const Named table[] = {
        {L"ESC", VK_ESCAPE},        {L"ESCAPE", VK_ESCAPE},   {L"ENTER", VK_RETURN},   {L"RETURN", VK_RETURN},
        {L"TAB", VK_TAB},           {L"SPACE", VK_SPACE},     {L"BACK", VK_BACK},      {L"DELETE", VK_DELETE},
        {L"DOWN", VK_DOWN},         {L"UP", VK_UP},           {L"LEFT", VK_LEFT},      {L"RIGHT", VK_RIGHT},
        {L"HOME", VK_HOME},         {L"END", VK_END},         {L"ADD", VK_ADD},        {L"SUBTRACT", VK_SUBTRACT},
        {L"OEM_PLUS", VK_OEM_PLUS}, {L"OEM_MINUS", VK_OEM_MINUS}, {L"SHIFT", VK_SHIFT}, {L"CTRL", VK_CONTROL},
        {L"ALT", VK_MENU},          {L"F1", VK_F1},           {L"F4", VK_F4},          {L"F5", VK_F5},
        {L"NUMPAD5", VK_NUMPAD5},
    };
    for (const Named& n : table)
        if (name == n.name) {
            vk = n.vk;
            return true;
        }
    // Tested before the number form, so "5" gives the digit key 0x35, not virtual key 5.
    if (name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9'))) {
        vk = name[0];
        return true;
    }
    long v;
    if (parseInt(name.c_str(), v) && v > 0 && v < 256) {
        vk = static_cast<WORD>(v);
        return true;
    }
    return false;
}

// Modifiers go down first and come up in reverse order, so none stays held for the next call.
void pressKey(WORD vk, bool ctrl, bool shift, bool alt, DWORD after) {
    if (ctrl) sendKey(VK_CONTROL, false);
    if (shift) sendKey(VK_SHIFT, false);
    if (alt) sendKey(VK_MENU, false);
    sendKey(vk, false);
    sendKey(vk, true);
    if (alt) sendKey(VK_MENU, true);
    if (shift) sendKey(VK_SHIFT, true);
    if (ctrl) sendKey(VK_CONTROL, true);
    Sleep(after);
}

void typeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2] = {};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = ch;
            // With this flag wScan carries a UTF-16 unit and wVk must stay 0.
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, in, sizeof in[0]);
        Sleep(20);
    }
}

void turnWheel(long delta) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // The cast keeps the sign bits: -120, one notch towards the user, becomes 0xFFFFFF88.
    in.mi.mouseData = static_cast<DWORD>(delta);
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    SendInput(1, &in, sizeof in);
    Sleep(40);
}

}  // namespace e2e
