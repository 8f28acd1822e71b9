#include "view/formatValue.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Locale.h"

namespace {

// Decimal digits of |v| rounded to 18 significant digits, and the decimal
// exponent of the first digit. glibc's and mingw's own (ANSI) printf both
// convert long double exactly; the mingw CRT printf would not, which is why
// the build defines __USE_MINGW_ANSI_STDIO.
void eighteenDigits(Extended v, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", v);
    digits.clear();
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    exponent = *c == 'e' ? std::atoi(c + 1) : 0;
}

// The last few values formatted: a redraw formats the same axis values and
// marked point again and again, and the exact conversion is the dearest part
// of a redraw after a pointer move.
class RecentTexts {
    // The 80 bits of the value; the padding after them holds anything.
    static constexpr size_t kValueBytes = 10;


public:
    const std::string* find(const Extended& v, char separator) const {
        for (const Entry& e : entries_)
            if (e.used && e.separator == separator && std::memcmp(e.bits, &v, kValueBytes) == 0) return &e.text;
        return nullptr;
    }
    void remember(const Extended& v, char separator, const std::string& text) {
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        std::memcpy(e.bits, &v, kValueBytes);
        e.separator = separator;
        e.text = text;
        e.used = true;
    }

private:
    struct Entry {
        unsigned char bits[kValueBytes];
        char separator = 0;
        bool used = false;
        std::string text;
    };
    std::array<Entry, 8> entries_{};
    size_t next_ = 0;
};

}  // namespace

std::string formatSignificantWith(Extended v, int significantDigits, char decimalSeparator) {
    fpcheck::checked(v);
    const size_t kept = static_cast<size_t>(significantDigits);
    std::string text;
    if (v < 0) {
        text = "-";
        v = -v;
    }
    if (v == 0) return text + "0";

    std::string digits;
    int exponent = 0;
    eighteenDigits(v, digits, exponent);

    // Round to the kept digits, half up on the next one.
    const bool roundUp = digits.size() > kept && digits[kept] >= '5';
    digits.resize(kept);
    if (roundUp) {
        int i = significantDigits - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();

    const int e = exponent + 1;  // digits in front of the decimal point
    if (e >= -3 && e <= 4) {
        if (e > 0) {
            std::string whole = digits.substr(0, std::min<size_t>(e, digits.size()));
            whole.append(e - whole.size(), '0');
            text += whole;
            if (digits.size() > static_cast<size_t>(e)) text += decimalSeparator + digits.substr(e);
        } else {
            text += '0';
            text += decimalSeparator;
            text.append(-e, '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (digits.size() > 1) text += decimalSeparator + digits.substr(1);
    text += 'E';
    int shown = e - 1;
    if (shown < 0) {
        text += '-';
        shown = -shown;
    }
    if (shown < 10) text += '0';
    text += std::to_string(shown);
    return text;
}

std::string formatValueWith(Extended v, char decimalSeparator) {
    fpcheck::checked(v);
    thread_local RecentTexts recent;
    if (const std::string* known = recent.find(v, decimalSeparator)) return *known;
    std::string text = formatSignificantWith(v, 4, decimalSeparator);
    recent.remember(v, decimalSeparator, text);
    return text;
}

std::string formatValue(Extended v) { return formatValueWith(v, platform::decimalSeparator()); }

std::string formatResolution(Extended v) { return formatSignificantWith(v, 2, platform::decimalSeparator()); }
