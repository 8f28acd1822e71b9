/*
 * Pins down the text that numbers get: four significant digits by default, trailing zeros dropped,
 * and an exponent once the rounded value reaches 10000 or stays below 0.0001. The tables pass the
 * separator in and need no desktop, while formatValue takes it from the simulated one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/HeadlessDesktop.h"
#include "view/formatValue.h"

namespace {

TEST(FormatValue, Table) {
    const std::pair<Extended, const char*> cases[] = {
        {0, "0"},
        {1.5L, "1.5"},
        {100, "100"},
        {1234.5678L, "1235"},
        {9999.5L, "1E04"},
        {9999.4L, "9999"},
        {12345, "1.235E04"},
        {0.0001234L, "0.0001234"},
        {0.00001234L, "1.234E-05"},
        {-0.5L, "-0.5"},
        {1e20L, "1E20"},
        // Carries of the four-digit rounding.
        {0.099995L, "0.1"},
        {0.099994L, "0.09999"},
        {99995, "1E05"},
        {99994, "9.999E04"},
        {99999.5L, "1E05"},
        {10000, "1E04"},
        {9999, "9999"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-05"},
        {0.000099995L, "0.0001"},
        {0.000099994L, "9.999E-05"},
        {1e-100L, "1E-100"},
        {-12345, "-1.235E04"},
        {0.5L, "0.5"},
        {0.05L, "0.05"},
        {123.45L, "123.5"},
        {1.0005L, "1.001"},
        {1e4000L, "1E4000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatValueWith(value, '.'), text) << double(value);
}

// The separator changes between calls, so formatValue has to ask the desktop anew; a remembered
// comma would fail the last check.
TEST(FormatValue, UsesLocaleSeparator) {
    headless::resetDesktop();
    headless::desktop().decimalSeparator = ',';
    EXPECT_EQ(formatValue(1.5L), "1,5");
    EXPECT_EQ(formatValue(12345), "1,235E04");
    EXPECT_EQ(formatValue(0.0001234L), "0,0001234");
    headless::desktop().decimalSeparator = '.';
    EXPECT_EQ(formatValue(1.5L), "1.5");
}

// There is no text for NaN or infinity, so a caller has to rule them out or handle EMathError.
TEST(FormatValue, NonFiniteIsAnError) {
    EXPECT_THROW(formatValueWith(NAN, '.'), EMathError);
    EXPECT_THROW(formatValueWith(INFINITY, '.'), EMathError);
}

}  // namespace

namespace {

// Fewer digits do not move the switch to an exponent: 1234 becomes "1200", while 12345 becomes
// "1.2E04".
TEST(FormatValue, TwoSignificantDigitsForResolutions) {
    const std::pair<Extended, const char*> cases[] = {
        {0.0051234L, "0.0051"}, {0.00995L, "0.01"}, {0.00994L, "0.0099"}, {12.5L, "13"},
        {99.5L, "100"},         {1234, "1200"}, {12345, "1.2E04"},   {0.000012L, "1.2E-05"}, {0, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatSignificantWith(value, 2, '.'), text) << double(value);
    EXPECT_EQ(formatSignificantWith(0.0051234L, 2, ','), "0,0051");
}

}  // namespace
