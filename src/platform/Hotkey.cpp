#include "platform/Hotkey.h"

#include <cctype>
#include <vector>

namespace platform {

namespace {

constexpr int kVkF1 = 0x70;
constexpr int kVkNumpad0 = 0x60;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string keyName(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    if (key >= kVkF1 && key < kVkF1 + 24) return "F" + std::to_string(key - kVkF1 + 1);
    if (key >= kVkNumpad0 && key < kVkNumpad0 + 10) return "Num " + std::to_string(key - kVkNumpad0);
    // Code 0 becomes "#0", which keyOfName refuses, so a hotkey without a key does not survive the
    // way back.
    return "#" + std::to_string(key);
}

std::optional<int> keyOfName(const std::string& name) {
    const std::string u = upper(name);
    if (u.size() == 1 && ((u[0] >= 'A' && u[0] <= 'Z') || (u[0] >= '0' && u[0] <= '9'))) return u[0];
    auto number = [](const std::string& digits) -> std::optional<int> {
        // At most three digits keep n within 999, so the sum below cannot overflow.
        if (digits.empty() || digits.size() > 3) return std::nullopt;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    // A lone "F" was already taken as the letter key above; "F5" gives 0x70 + 5 - 1 = 0x74.
    if (u.size() >= 2 && u[0] == 'F')
        if (const auto n = number(u.substr(1)); n && *n >= 1 && *n <= 24) return kVkF1 + *n - 1;
    if (u.rfind("NUM ", 0) == 0)
        if (const auto n = number(u.substr(4)); n && *n <= 9) return kVkNumpad0 + *n;
    // "#65" is accepted too and gives the key of "A", which hotkeyText then writes as "A".
    if (u.size() >= 2 && u[0] == '#')
        if (const auto n = number(u.substr(1)); n && *n >= 1 && *n <= 254) return *n;
    return std::nullopt;
}

}  // namespace

std::string hotkeyText(const Hotkey& hotkey) {
    std::string text;
    if (hotkey.ctrl) text += "Ctrl+";
    if (hotkey.alt) text += "Alt+";
    if (hotkey.shift) text += "Shift+";
    if (hotkey.win) text += "Win+";
    return text + keyName(hotkey.key);
}

std::optional<Hotkey> parseHotkey(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t plus = text.find('+', start);
        // Even an empty text yields one word, so words.back() below is valid. Blanks are not
        // trimmed: "Ctrl + A" is refused.
        words.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    Hotkey hotkey;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string w = upper(words[i]);
        bool* flag = w == "CTRL" ? &hotkey.ctrl : w == "ALT" ? &hotkey.alt : w == "SHIFT" ? &hotkey.shift
                   : w == "WIN" ? &hotkey.win : nullptr;
        // A modifier named twice is refused like an unknown word.
        if (!flag || *flag) return std::nullopt;
        *flag = true;
    }
    const auto key = keyOfName(words.back());
    if (!key) return std::nullopt;
    hotkey.key = *key;
    return hotkey;
}

bool isGlobalHotkeyChoice(const Hotkey& hotkey) { return hotkey.key != 0 && (hotkey.ctrl || hotkey.alt || hotkey.win); }

}  // namespace platform
