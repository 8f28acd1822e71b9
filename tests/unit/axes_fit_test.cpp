// The progression fit of tick-label readings: linear and logarithmic
// scales, the repairs it makes and the readings it refuses.
#include <gtest/gtest.h>

#include "axes/LabelValue.h"
#include "axes/ProgressionFit.h"

namespace {

// Labels at evenly spaced ticks, each read as the given text (trusted
// unless it starts with '?').
std::vector<axes::LabelCandidate> labels(std::vector<std::string> texts, double first = 40, double spacing = 61.5) {
    std::vector<axes::LabelCandidate> out;
    for (size_t i = 0; i < texts.size(); ++i) {
        axes::LabelCandidate c;
        c.position = first + spacing * double(i);
        c.trusted = texts[i].empty() || texts[i][0] != '?';
        c.plainDecimal = texts[i].find_first_of("e^") == std::string::npos;
        for (const axes::LabelValue& v : axes::labelValues(c.trusted ? texts[i] : texts[i].substr(1))) c.values.push_back(v.value);
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(AxesProgressionFit, FindsLinearAndLogarithmicScales) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool log;
        int agreeing;
    } cases[] = {
        {"integers", {"0", "20", "40", "60", "80", "100"}, false, 6},
        {"negative decimals", {"-1.0", "-0.5", "0.0", "0.5", "1.0"}, false, 5},
        {"decimal commas", {"0,25", "0,50", "0,75", "1,00"}, false, 4},
        {"steps of 2.5", {"0", "2.5", "5.0", "7.5"}, false, 4},
        {"thousands", {"1,000", "1,500", "2,000", "2,500"}, false, 4},  // not 1 to 2.5 with needless zeros
        {"thousands with points", {"1.000", "2.000", "3.000"}, false, 3},
        {"one unreadable among them", {"0", "?8", "10", "15"}, false, 3},
        {"decades", {"1", "10", "100", "1000"}, true, 4},
        {"powers", {"10^-2", "10^-1", "10^0", "10^1"}, true, 4},
        {"scientific", {"1e-3", "1e-2", "1e-1"}, true, 3},
        {"decimals of decades", {"0.001", "0.01", "0.1", "1"}, true, 4},
        {"every other decade", {"10^0", "10^2", "10^4"}, true, 3},
    };
    for (const Case& c : cases) {
        const axes::ProgressionFit fit = axes::fitProgression(labels(c.texts));
        EXPECT_TRUE(fit.found) << c.name;
        EXPECT_EQ(fit.logarithmic, c.log) << c.name;
        EXPECT_EQ(fit.agreeing, c.agreeing) << c.name;
    }
}

TEST(AxesProgressionFit, ThousandsOutweighNeedlessZeros) {
    const axes::ProgressionFit fit = axes::fitProgression(labels({"1,000", "1,500", "2,000"}));
    ASSERT_TRUE(fit.found);
    EXPECT_EQ(fit.value[0], 1000.0L);
    EXPECT_EQ(fit.value[2], 2000.0L);
}

TEST(AxesProgressionFit, RepairsALostDecimalPointOrMinusSign) {
    const axes::ProgressionFit point = axes::fitProgression(labels({"0.0", "0.5", "10", "1.5", "2.0"}));
    ASSERT_TRUE(point.found);
    EXPECT_TRUE(point.agrees[2] && point.repaired[2]);
    EXPECT_EQ(point.value[2], 1.0L);
    EXPECT_EQ(point.agreeing, 4);  // read as they stand

    const axes::ProgressionFit minus = axes::fitProgression(labels({"-4", "2", "0", "2", "4"}));
    ASSERT_TRUE(minus.found);
    EXPECT_TRUE(minus.repaired[1] && !minus.repaired[0]);
    EXPECT_EQ(minus.value[1], -2.0L);
}

TEST(AxesProgressionFit, RefusesWhatDoesNotProveAScale) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    } cases[] = {
        {"two readable labels only", {"0", "?5", "10", "?15"}},
        {"two labels", {"0", "10"}},
        {"no progression", {"3", "7", "8", "20"}},
        {"uneven step", {"0", "3", "6", "9"}},  // a 3 is no tick step
        {"off the multiples of the step", {"1", "3", "5", "7"}},
        // Every label misread the same way fits as well as the truth does:
        // each glyph's match is too poor to be trusted, so nothing passes.
        {"misread alike, untrusted", {"?0", "?25", "?50", "?75"}},
        {"not decades", {"1", "3", "9", "27"}},
        // 10^1 10^0 10^-1 10^-2 10^-3 with the exponents' signs lost: the
        // first is no 0.1 that lost a decimal point.
        {"exponents that lost their signs", {"10^1", "10^0", "10^1", "10^2", "10^3"}},
    };
    for (const Case& c : cases) EXPECT_FALSE(axes::fitProgression(labels(c.texts)).found) << c.name;
}

TEST(AxesProgressionFit, SpacingMustFollowTheValues) {
    // Values in progression at ticks that are not: 0, 10, 20, 30 at uneven places.
    std::vector<axes::LabelCandidate> l = labels({"0", "10", "20", "30"});
    l[2].position += 7;
    l[3].position -= 5;
    EXPECT_FALSE(axes::fitProgression(l).found);
    // Within a pixel of even ticks they still agree.
    l = labels({"0", "10", "20", "30"});
    l[1].position += 0.8;
    EXPECT_TRUE(axes::fitProgression(l).found);
}

TEST(AxesProgressionFit, LabelsThatLostTheirPointsAlikeAreNoAnswer) {
    // 0.0 0.5 1.0 1.5 2.0 2.5 with every point lost: 00 and 05 are no
    // numbers, 10 15 20 25 fit a scale ten times too large.
    const std::vector<std::string> texts = {"00", "05", "10", "15", "20", "25"};
    const std::vector<axes::LabelCandidate> read = labels(texts);
    const axes::ProgressionFit fit = axes::fitProgression(read);
    ASSERT_TRUE(fit.found);  // alone, the fit cannot tell
    EXPECT_TRUE(axes::lostMarksFitSmallerScale(fit, read, texts));
    // 200 .. 700 with a 600 misread as 000: no lost point fits a smaller scale.
    const std::vector<std::string> hundreds = {"200", "300", "400", "500", "000", "700"};
    const std::vector<axes::LabelCandidate> h = labels(hundreds);
    const axes::ProgressionFit f = axes::fitProgression(h);
    ASSERT_TRUE(f.found);
    EXPECT_FALSE(axes::lostMarksFitSmallerScale(f, h, hundreds));
    // A zero that lost its point at the scale's zero says the labels have
    // decimals: 0.0 1.0 2.0 3.0 read as 00 10 20 30 are no answer, while
    // 0.00 beside 0.25 0.50 0.75 read with their points is no sign of it.
    for (const auto& [texts, lost] : std::vector<std::pair<std::vector<std::string>, bool>>{
             {{"00", "10", "20", "30"}, true}, {{"000", "0.25", "0.50", "0.75"}, false}}) {
        const std::vector<axes::LabelCandidate> z = labels(texts);
        const axes::ProgressionFit zf = axes::fitProgression(z);
        ASSERT_TRUE(zf.found) << texts[1];
        EXPECT_EQ(axes::lostMarksFitSmallerScale(zf, z, texts), lost) << texts[1];
    }
}
