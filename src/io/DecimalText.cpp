#include "io/DecimalText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/extended.h"

// The short path scales the double by a power of ten into an integer range
// with one multiplication or division in Extended. Powers up to 10^27 are
// exact in its 64-bit significand (5^27 < 2^64), so the scaled value is off
// by at most half a unit in its last place: below 2^-31 for the ten digits
// (scaled below 10^10) and below 2^-8 for seventeen (below 10^17). A digit
// can change only where the exact scaled value lies that close to a rounding
// boundary; the path leaves every value within a wide margin of one to
// std::to_chars, so what it writes is always what std::to_chars writes.

namespace io {

namespace {

constexpr int kMaxPower = 27;
constexpr Extended kPowers[kMaxPower + 1] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                             1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                             1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr uint64_t kTenToThe[18] = {1,           10,           100,           1000,           10000,
                                    100000,      1000000,      10000000,      100000000,      1000000000,
                                    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                    1000000000000000, 10000000000000000, 100000000000000000};

Extended scaled(Extended a, int k) { return k >= 0 ? a * kPowers[k] : a / kPowers[-k]; }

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

// The integer nearest to s, for 0 <= s < 2^62, unless s lies within margin
// of halfway between two. Adding 2^63 rounds s to an integer, as the unit in
// the sum's last place is 1, and leaves that integer in the sum's
// significand below its top bit: no x87 rounding or conversion instruction,
// which are slow.
bool nearestInteger(Extended s, Extended margin, uint64_t& n) {
    constexpr Extended kTwoTo63 = 9223372036854775808.0L;
    const Extended sum = s + kTwoTo63;
    const Extended offset = s - (sum - kTwoTo63);  // exact, at most 1/2
    if (std::fabs(std::fabs(offset) - 0.5L) < margin) return false;
    uint64_t significand;
    std::memcpy(&significand, &sum, sizeof significand);
    n = significand - (uint64_t{1} << 63);
    return true;
}

// "%.10g"'s digits of a positive double.
bool tenDigitsOf(double a, Decimal& d) {
    if (!isNormal(a)) return false;
    int e = decimalExponentAtMost(a);
    if (9 - e > kMaxPower || 9 - (e + 1) < -kMaxPower) return false;
    Extended s = scaled(a, 9 - e);
    if (s >= 1e10L) s = scaled(a, 9 - ++e);
    if (s < 1e9L || s >= 1e10L) return false;  // a power of ten too close to say
    uint64_t n;
    if (!nearestInteger(s, 1e-6L, n)) return false;
    if (n == kTenToThe[10]) {  // rounded up to the next power of ten
        n = kTenToThe[9];
        ++e;
    }
    d = withoutTrailingZeros(n, 10, e);
    return true;
}

// The shortest digits that read back to a positive double: the fewest P for
// which the P-digit number nearest to a lies strictly inside the interval of
// the reals that read back as a (halfway to each neighbour). Having P digits
// in the interval implies having P + 1, so the search may start anywhere.
// Limited to exponents -11 ... 15: below, 10^(17 - 1 - e) is not exact;
// above, std::to_chars may write a long integer in full rather than padded.
bool shortestDigitsOf(double a, Decimal& d) {
    if (!isNormal(a)) return false;
    const int estimate = decimalExponentAtMost(a);
    if (estimate < -11 || estimate > 15) return false;
    int e = estimate;
    Extended s = scaled(a, 16 - e);
    if (s >= 1e17L) s = scaled(a, 16 - ++e);
    if (e > 15 || s < 1e16L + 1 || s >= 1e17L - 1) return false;
    // The neighbours of a normal a below the largest double, by their bits.
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const Extended lower = (Extended(a) + std::bit_cast<double>(bits - 1)) / 2;  // exact: 54 bits at most
    const Extended upper = (Extended(a) + std::bit_cast<double>(bits + 1)) / 2;
    constexpr Extended margin = 1.0L / 32;
    enum class Fit { inside, outside, tooCloseToSay };
    uint64_t found = 0;
    auto fits = [&](int digits, uint64_t& n) {
        const int k = digits - 1 - e;
        if (!nearestInteger(scaled(a, k), margin, n)) return Fit::tooCloseToSay;
        const Extended low = scaled(lower, k), high = scaled(upper, k), candidate = Extended(n);
        if (std::fabs(candidate - low) < margin || std::fabs(high - candidate) < margin) return Fit::tooCloseToSay;
        return low < candidate && candidate < high ? Fit::inside : Fit::outside;
    };
    // Computed values mostly need 16 or 17 digits: start there.
    int digits = 16;
    Fit fit = fits(digits, found);
    if (fit == Fit::tooCloseToSay) return false;
    if (fit == Fit::outside) {
        digits = 17;
        if (fits(digits, found) != Fit::inside) return false;
    }
    while (fit == Fit::inside && digits > 1) {
        uint64_t fewer = 0;
        fit = fits(digits - 1, fewer);
        if (fit == Fit::tooCloseToSay) return false;
        if (fit == Fit::inside) {
            --digits;
            found = fewer;
        }
    }
    int exponent = e;
    if (found == kTenToThe[digits]) {  // rounded up to the next power of ten
        found = kTenToThe[digits - 1];
        ++exponent;
    }
    d = withoutTrailingZeros(found, digits, exponent);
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

int fixedLength(const Decimal& d) {
    if (d.exponent < 0) return d.count + 1 - d.exponent;
    return d.count <= d.exponent + 1 ? d.exponent + 1 : d.count + 1;
}

int scientificLength(const Decimal& d) {
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    return d.count + (d.count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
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

char* writeShortest(char* out, double v) {
    Decimal d;
    if (!shortestDigitsOf(std::fabs(v), d)) return std::to_chars(out, out + kDecimalTextRoom, v).ptr;
    if (v < 0) *out++ = '-';
    // The fewer characters; fixed when both are as long.
    return fixedLength(d) <= scientificLength(d) ? writeFixed(out, d) : writeScientific(out, d);
}

}  // namespace io
