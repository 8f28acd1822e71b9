/*
 * Turns label text into the numbers it may stand for, keeping more than one reading where a mark
 * is ambiguous. labelValues picks the form by looking for '^', then 'e', then a plain number;
 * mantissas lists the readings of the marks and parseUnsigned accepts or refuses each. Digits stay
 * an integer with a power of ten until decimalValue converts them, so exponents are added without
 * rounding. axisScaleText builds on the same parsers but accepts far fewer forms.
 */
#include "axes/LabelValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace axes {

Extended decimalValue(unsigned long long mantissa, int exponent) {
    // 10^k is exact in long double up to k = 27; beyond it two roundings
    // are the best a power can give.
    const Extended m = Extended(mantissa);
    // The power is built from the exponent's size and then multiplied or divided by: 15 with
    // exponent -1 is 15 / 10, which avoids the inexact factor 0.1.
    const int k = std::abs(exponent);
    const Extended p = k <= 27 ? [k] {
        Extended v = 1;
        for (int i = 0; i < k; ++i) v *= 10;
        return v;
    }()
                               : std::pow(Extended(10), Extended(k));
    return exponent >= 0 ? m * p : m / p;
}

namespace {

// A number as mantissa * 10^exponent with its sign apart: -1.25 is 125, -2 and negative.
struct Decimal {
    unsigned long long mantissa = 0;
    int exponent = 0;
    bool negative = false;
};

bool allDigits(const std::string& s) {
    // Refusing the empty string is what makes "5.", ".5" and a bare sign fail in the callers.
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Digits, optionally with one decimal mark `mark` and thousands grouped by
// `group` (0: none). Leading zeros before a digit are no number.
bool parseUnsigned(const std::string& s, char mark, char group, Decimal& d) {
    std::string integer = s, fraction;
    if (mark) {
        const size_t at = s.find(mark);
        if (at != std::string::npos) {
            integer = s.substr(0, at);
            fraction = s.substr(at + 1);
            // The cut is at the first mark, so a second one lands in the fraction and fails here:
            // "1.2.3" leaves "2.3".
            if (!allDigits(fraction)) return false;
        }
    }
    if (group) {
        // 1,234,567: groups of three after the first of one to three.
        std::string joined;
        size_t start = 0, groups = 0;
        for (;;) {
            const size_t at = integer.find(group, start);
            const std::string part = integer.substr(start, at == std::string::npos ? std::string::npos : at - start);
            // "1,234,567" passes as 1, 234, 567; "12,34" fails on its two-digit second group, and
            // "1234,567" on its four-digit first one.
            if (!allDigits(part) || (groups == 0 ? part.size() > 3 : part.size() != 3)) return false;
            joined += part;
            ++groups;
            if (at == std::string::npos) break;
            start = at + 1;
        }
        if (groups < 2) return false;
        integer = joined;
    }
    if (!allDigits(integer)) return false;
    // A lone 0 may stand before the mark, as in 0.5. The check runs on the joined groups too, so
    // "0,500" cannot be read as thousands and only 0.5 remains.
    if (integer.size() > 1 && integer[0] == '0') return false;
    const std::string digits = integer + fraction;
    // Eighteen digits stay below 10^18, so the loop below cannot overflow the mantissa.
    if (digits.size() > 18) return false;
    // Adds to what d already holds, so the caller must pass a fresh Decimal. "12.50" gives 1250
    // and exponent -2.
    for (char c : digits) d.mantissa = d.mantissa * 10 + unsigned(c - '0');
    d.exponent = -int(fraction.size());
    return true;
}

Extended valueOf(const Decimal& d) {
    const Extended v = decimalValue(d.mantissa, d.exponent);
    return d.negative ? -v : v;
}

// An exponent: an optional sign and digits.
bool parseExponent(const std::string& s, int& e) {
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) negative = s[0] == '-', i = 1;
    const std::string digits = s.substr(i);
    // At most three digits keep the exponent within 999 either way, so stoi cannot overflow. On
    // failure e is left as it was.
    if (!allDigits(digits) || digits.size() > 3) return false;
    e = std::stoi(digits) * (negative ? -1 : 1);
    return true;
}

// The mantissa part: a sign and a number in every reading of its marks.
std::vector<Decimal> mantissas(std::string s) {
    std::vector<Decimal> out;
    bool negative = false;
    // One sign is taken off here; a second one reaches parseUnsigned and fails as a non-digit.
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) negative = s[0] == '-', s = s.substr(1);
    const size_t dots = size_t(std::count(s.begin(), s.end(), '.')), commas = size_t(std::count(s.begin(), s.end(), ','));
    auto tryParse = [&](char mark, char group) {
        Decimal d;
        if (parseUnsigned(s, mark, group, d)) {
            d.negative = negative;
            out.push_back(d);
        }
    };
    if (dots == 0 && commas == 0) {
        tryParse(0, 0);
    } else if (dots > 0 && commas > 0) {
        // The later one is the decimal mark.
        if (s.rfind('.') > s.rfind(',')) tryParse('.', ',');
        else tryParse(',', '.');
    } else {
        const char c = dots ? '.' : ',';
        // A mark that occurs twice or more can only group: "1.234.567" has one reading.
        if (dots + commas > 1) {
            tryParse(0, c);
        } else {
            // "1,000" yields 1 and then 1000, while "1.5" yields only 1.5 because its last group
            // is not three digits long. Choosing between two readings is left to the caller.
            tryParse(c, 0);
            tryParse(0, c);  // 1,000 or 1.000 as thousands
        }
    }
    return out;
}

}  // namespace

std::vector<LabelValue> labelValues(const std::string& text) {
    std::vector<LabelValue> out;
    if (text.empty()) return out;
    const size_t caret = text.find('^');
    if (caret != std::string::npos) {
        // 10^k or m x 10^k.
        int e = 0;
        if (!parseExponent(text.substr(caret + 1), e)) return out;
        std::string base = text.substr(0, caret);
        bool negative = false;
        if (!base.empty() && base[0] == '-') negative = true, base = base.substr(1);
        if (base != "10") {
            const size_t x = base.find('x');
            if (x == std::string::npos || base.substr(x + 1) != "10") return out;
            for (const Decimal& d : mantissas(base.substr(0, x))) {
                // The sign was taken off the base above, so a negative mantissa here means a
                // second minus, as in "--2x10^3".
                if (d.negative) continue;
                // Exponents are added before converting: 1.5x10^3 is 15 with -1 + 3 = 2, thus 15 *
                // 100.
                out.push_back({(negative ? -1 : 1) * decimalValue(d.mantissa, d.exponent + e)});
            }
            return out;
        }
        out.push_back({(negative ? -1 : 1) * decimalValue(1, e)});
        return out;
    }
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        int exponent = 0;
        if (!parseExponent(text.substr(e + 1), exponent)) return out;
        for (const Decimal& d : mantissas(text.substr(0, e))) {
            Decimal scaled = d;
            scaled.exponent += exponent;
            out.push_back({valueOf(scaled)});
        }
        return out;
    }
    // The search starts at 1 so that a leading sign passes; "5-3" gives nothing.
    if (text.find('x') != std::string::npos || text.find('+', 1) != std::string::npos ||
        text.find('-', 1) != std::string::npos)
        return out;
    for (const Decimal& d : mantissas(text)) out.push_back({valueOf(d)});
    return out;
}

AxisScaleText axisScaleText(const std::string& text) {
    AxisScaleText s;
    if (text.empty()) return s;
    if (text[0] == 'x') {
        if (text.rfind("x10^", 0) != 0) return s;
        int e = 0;
        if (!parseExponent(text.substr(4), e)) return s;
        s.factor = decimalValue(1, e);
        s.valid = true;
        return s;
    }
    const bool offset = text[0] == '+' || text[0] == '-';
    const std::vector<LabelValue> values = labelValues(text);
    // An ambiguous text is refused rather than guessed at: "+1,000" could be 1 or 1000, so s stays
    // invalid.
    if (values.size() != 1) return s;
    if (offset) {
        s.offset = values[0].value;
    } else {
        // A factor is a power of ten: 1e6.
        if (text.rfind("1e", 0) != 0) return s;
        // Reached only by texts starting with "1e"; an unsigned "100" or "2e6" has already
        // returned invalid.
        s.factor = values[0].value;
    }
    s.valid = true;
    return s;
}

}  // namespace axes
