// The axis finder on charts rendered by gnuplot and matplotlib (kept small
// in tests/charts/axes/fixtures, with the truth of every tick from the
// tools' own coordinate transforms): spines, a frame, axes through zero,
// two panels and a rotation of 2°; and what it declines.
#include <gtest/gtest.h>

#include "axes/AxisFinder.h"
#include "charts/axes/AxesTruth.h"
#include "support/PngFile.h"

namespace {

const std::string kFixtures = VELMORA_AXES_FIXTURES;

const axestruth::Chart& chart(const std::string& file) {
    static const std::vector<axestruth::Chart> charts = axestruth::readManifest(kFixtures + "/manifest.txt");
    for (const axestruth::Chart& c : charts)
        if (c.file == file) return c;
    throw std::runtime_error("no fixture " + file);
}

platform::Bitmap picture(const std::string& file) { return testpng::readPng(kFixtures + "/" + file); }

}  // namespace

TEST(AxesFinder, FindsBothAxesOfChartsOfEveryKind) {
    // Then: a label touching its tick's end, decimal points touching their
    // digits under a factor text, short ticks resampled to 0.8x with a curve
    // across one of them; Y labels running upwards, centred on their ticks
    // and ending at them (a log axis with minor ticks).
    for (const char* file : {"gpcairo-33-frame.png", "gppng-55-frame.png", "gpcairo-37-zero.png", "mpl-02-spines.png",
                             "mpl-04-panels.png", "mpl-11-rot2.png", "mpl-29-zero.png", "gpcairo-39-zero.png",
                             "mpl-19-spines.png", "mpl-29-zero-scaled80.png", "mpl-62-frame-y90.png",
                             "gpcairo-65-spines-y90.png"}) {
        const axestruth::Chart& c = chart(file);
        const axes::FoundAxes found = axes::findAxes(picture(file), {c.pointX, c.pointY});
        std::string why;
        EXPECT_EQ(axestruth::judge(found.x, c.x, true, c.angle, why), axestruth::Outcome::Right) << file << " X: " << why;
        why.clear();
        EXPECT_EQ(axestruth::judge(found.y, c.y, false, c.angle, why), axestruth::Outcome::Right) << file << " Y: " << why;
    }
}

TEST(AxesFinder, EndsAreTheLabelledTicksFarthestApart) {
    const axestruth::Chart& c = chart("mpl-02-spines.png");
    const axes::FoundAxes found = axes::findAxes(picture(c.file), {-1, -1});
    ASSERT_TRUE(found.x.found && found.y.found);
    EXPECT_EQ(found.x.ends[0].value, c.x.ticks.front().value);
    EXPECT_EQ(found.x.ends[1].value, c.x.ticks.back().value);
    // Y from bottom to top.
    EXPECT_LT(found.y.ends[0].value, found.y.ends[1].value);
    EXPECT_GT(found.y.ends[0].coordinates.y, found.y.ends[1].coordinates.y);
    EXPECT_FALSE(found.x.logarithmic);
}

TEST(AxesFinder, TakesThePanelUnderThePointer) {
    const axestruth::Chart& c = chart("mpl-04-panels.png");
    const platform::Bitmap p = picture(c.file);
    // Under the pointer: the right panel (the truth), the left one when the pointer is there.
    const axes::FoundAxes right = axes::findAxes(p, {c.pointX, c.pointY});
    const axes::FoundAxes left = axes::findAxes(p, {p.width() - c.pointX, c.pointY});
    ASSERT_TRUE(right.x.found && left.x.found);
    EXPECT_GT(double(right.x.ends[0].coordinates.x), p.width() / 2.0);
    EXPECT_LT(double(left.x.ends[1].coordinates.x), p.width() / 2.0);
    EXPECT_LT(double(left.y.ends[0].coordinates.x), p.width() / 2.0);
}

TEST(AxesFinder, DeclinesWithTheAxisNamed) {
    // No chart at all.
    platform::Bitmap blank(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) blank.at(x, y) = platform::kWhite;
    const axes::FoundAxes none = axes::findAxes(blank, {-1, -1});
    EXPECT_FALSE(none.x.found || none.y.found);
    EXPECT_STREQ(none.x.declined, axes::kNoXAxisLine);
    EXPECT_STREQ(none.y.declined, axes::kNoYAxisLine);

    // A chart whose labels are gone: its lines and ticks only.
    platform::Bitmap p = picture("mpl-02-spines.png");
    const axestruth::Chart& c = chart("mpl-02-spines.png");
    const int axisY = int(c.x.ticks[0].y), axisX = int(c.y.ticks[0].x);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (y > axisY + 6 || x < axisX - 6) p.at(x, y) = platform::kWhite;
    const axes::FoundAxes unlabelled = axes::findAxes(p, {-1, -1});
    EXPECT_FALSE(unlabelled.x.found || unlabelled.y.found);
    EXPECT_STREQ(unlabelled.x.declined, axes::kXLabelsUnread);
    EXPECT_STREQ(unlabelled.y.declined, axes::kYLabelsUnread);
}

TEST(AxesFinder, StopsWhenAskedAndReportsProgress) {
    const platform::Bitmap p = picture("gppng-55-frame.png");
    std::vector<double> progress;
    trace::WorkHooks hooks;
    hooks.progress = [&](double f) { progress.push_back(f); };
    EXPECT_TRUE(axes::findAxes(p, {-1, -1}, hooks).x.found);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 1.0);

    int polls = 0;
    hooks.shouldStop = [&] { return ++polls >= 2; };
    const axes::FoundAxes stopped = axes::findAxes(p, {-1, -1}, hooks);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.x.found || stopped.y.found);
}
