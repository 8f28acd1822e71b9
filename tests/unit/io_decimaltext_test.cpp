// The short path of the ten-digit text against std::to_chars, on the values
// where a short path goes wrong if it can: halfway cases, powers of ten and
// their neighbours, the ends of the path's range, and a sweep of random bits
// and magnitudes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "io/DecimalText.h"

namespace {

void expectAsToChars(double v) {
    char expected[64], written[64];
    const std::string tenDigits(expected,
                                std::to_chars(expected, expected + 64, v, std::chars_format::general, 10).ptr);
    ASSERT_EQ(std::string(written, io::writeTenDigits(written, v)), tenDigits) << std::hexfloat << v;
}

TEST(DecimalText, AwkwardValuesWriteAsToCharsWritesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 1.0, 0.25, 12.5, 1e-5, 0.0001, 123456789.0, 1234567890.0, 9999999999.5, 99999.999995,
                     0.30000000000000004, 1e15, 1e16, 9007199254740993.0, 123456789012345678.0, 1e-300, 1e300,
                     5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(), inf, -inf,
                     std::numeric_limits<double>::quiet_NaN()}) {
        expectAsToChars(v);
        expectAsToChars(-v);
    }
    for (int e = -330; e <= 310; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, 5 * p, 9.9999999995 * p, 1.0000000005 * p, 1.00000000005 * p, 1.23456789015 * p, 2.5 * p})
            for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, inf)}) expectAsToChars(w);
    }
}

TEST(DecimalText, RandomBitsAndMagnitudesWriteAsToCharsWritesThem) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> exponent(-20, 20);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        expectAsToChars(v);
        expectAsToChars(std::pow(10.0, exponent(random)));
        expectAsToChars(double(random() % 100000000) / std::pow(10.0, int(random() % 20)));
    }
}

}  // namespace
