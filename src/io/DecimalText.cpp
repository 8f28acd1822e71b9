#include "io/DecimalText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// The short path scales the double by a power of ten into [10^9, 10^10)
// with one multiplication or division in double arithmetic. Powers up to
// 10^22 are exact doubles, so the scaled value is off by at most half a unit
// in its last place, below 2^-20. A digit can change only where the exact
// scaled value lies that close to halfway between two integers; the path
// leaves every value within a wide margin of halfway to std::to_chars, so
// what it writes is always what std::to_chars writes.

namespace io {

namespace {

constexpr int kMaxPower = 22;
constexpr double kPowers[kMaxPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kTenToThe[11] = {1,      10,      100,      1000,      10000,      100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000};

double scaled(double a, int k) { return k >= 0 ? a * kPowers[k] : a / kPowers[-k]; }

// floor(log10(a)), or one less, for a positive normal double: from its
// binary exponent b alone, as a lies in [2^b, 2^(b+1)).
int decimalExponentAtMost(double a) {
    const int b = static_cast<int>(std::bit_cast<uint64_t>(a) >> 52) - 1023;
    return static_cast<int>(std::floor(b * 0.30102999566398120));
}

bool isNormal(double a) {
    const uint64_t biased = std::bit_cast<uint64_t>(a) >> 52 & 0x7FF;
    return biased != 0 && biased != 0x7FF;
}

// A decimal number: count significant digits (no trailing zeros) times
// 10^(exponent - count + 1), so the first digit stands at 10^exponent.
struct Decimal {
    uint64_t digits;
    int count;
    int exponent;
};

Decimal withoutTrailingZeros(uint64_t digits, int count, int exponent) {
    while (count > 1 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return {digits, count, exponent};
}

// "%.10g"'s digits of a positive double.
bool tenDigitsOf(double a, Decimal& d) {
    if (!isNormal(a)) return false;
    int e = decimalExponentAtMost(a);
    if (9 - e > kMaxPower || 9 - (e + 1) < -kMaxPower) return false;
    double s = scaled(a, 9 - e);
    if (s >= 1e10) s = scaled(a, 9 - ++e);
    if (s < 1e9 || s >= 1e10) return false;  // a power of ten too close to say
    uint64_t n = static_cast<uint64_t>(s);
    const double fraction = s - static_cast<double>(n);  // exact
    if (std::fabs(fraction - 0.5) < 1e-4) return false;    // too close to halfway to say
    if (fraction > 0.5) ++n;
    if (n == kTenToThe[10]) {  // rounded up to the next power of ten
        n = kTenToThe[9];
        ++e;
    }
    d = withoutTrailingZeros(n, 10, e);
    return true;
}

char* writeDigits(char* out, uint64_t n, int count) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = out + count;
    char* p = end;
    for (; count >= 2; count -= 2) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (count) *--p = static_cast<char>('0' + n);
    return end;
}

char* writeFixed(char* out, const Decimal& d) {
    if (d.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-d.exponent - 1));
        out += -d.exponent - 1;
        return writeDigits(out, d.digits, d.count);
    }
    const int whole = d.exponent + 1;
    if (d.count <= whole) {
        out = writeDigits(out, d.digits, d.count);
        std::memset(out, '0', static_cast<size_t>(whole - d.count));
        return out + (whole - d.count);
    }
    const uint64_t split = kTenToThe[d.count - whole];
    out = writeDigits(out, d.digits / split, whole);
    *out++ = '.';
    return writeDigits(out, d.digits % split, d.count - whole);
}

char* writeScientific(char* out, const Decimal& d) {
    const uint64_t split = kTenToThe[d.count - 1];
    *out++ = static_cast<char>('0' + d.digits / split);
    if (d.count > 1) {
        *out++ = '.';
        out = writeDigits(out, d.digits % split, d.count - 1);
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    return writeDigits(out, static_cast<uint64_t>(magnitude), magnitude >= 100 ? 3 : 2);
}

}  // namespace

char* writeTenDigits(char* out, double v) {
    Decimal d;
    if (!tenDigitsOf(std::fabs(v), d))
        return std::to_chars(out, out + kDecimalTextRoom, v, std::chars_format::general, 10).ptr;
    if (v < 0) *out++ = '-';
    // printf's choice for "%g": fixed unless the exponent is below -4 or
    // not below the precision.
    return d.exponent >= -4 && d.exponent < 10 ? writeFixed(out, d) : writeScientific(out, d);
}

}  // namespace io
