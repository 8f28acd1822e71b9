/*
 * Rewrites the typed text into C notation as it checks it, then leaves the conversion to strtold;
 * with ',' as separator, " -1,5E3 " becomes "-1.5e3".
 */
#include "ui/NumberParsing.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ui {

std::optional<Extended> parseLocaleNumber(const std::string& text, char decimalSeparator) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    std::string plain;  // the same number in C notation
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    int digits = 0;
    bool separator = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
        } else if (c == decimalSeparator && !separator) {
            plain += '.';
            separator = true;
        } else {
            break;
        }
    }
    // Digits on either side of the separator count, so ",5" and "5," pass while a lone sign or
    // separator does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int expDigits = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) plain += text[i];
        if (expDigits == 0) return std::nullopt;
    }
    // Whatever stopped the scan early, such as the second separator of "1,2,3", rejects the whole
    // text.
    if (i != n) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const Extended v = std::strtold(plain.c_str(), &end);
    // ERANGE also reports underflow, which is accepted: only an infinite result is refused.
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace ui
