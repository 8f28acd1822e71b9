// "Find axes" (the key A) on the main window: charts rendered by gnuplot and
// matplotlib opened as pictures, the panel under the pointer or the menu,
// declined axes left as they were with one message, undo and Escape.
#include "support/AppHarness.h"

#include "charts/axes/AxesTruth.h"
#include "model/valueMapping.h"
#include "support/PngFile.h"

namespace {

constexpr int kVkA = 0x41, kVkZ = 0x5A, kVkY = 0x59;

const std::string kFixtures = VELMORA_AXES_FIXTURES;

const axestruth::Chart& truthOf(const std::string& file) {
    static const std::vector<axestruth::Chart> charts = axestruth::readManifest(kFixtures + "/manifest.txt");
    for (const axestruth::Chart& c : charts)
        if (c.file == file) return c;
    throw std::runtime_error("no fixture " + file);
}

// What the axis holds, as the finder's judge reads a found axis.
axes::FoundAxis asFound(const CalibrationAxis& axis) {
    axes::FoundAxis f;
    f.found = axis.axisDefined;
    f.logarithmic = axis.isLogarithmic();
    for (int end = 0; end < 2; ++end) f.ends[end] = {axis.point[end].coordinates, axis.point[end].value, ""};
    return f;
}

bool sameAxis(const CalibrationAxis& a, const CalibrationAxis& b) {
    for (int end = 0; end < 2; ++end)
        if (a.point[end].coordinates.x != b.point[end].coordinates.x ||
            a.point[end].coordinates.y != b.point[end].coordinates.y || a.point[end].value != b.point[end].value ||
            a.point[end].isSet != b.point[end].isSet)
            return false;
    return a.logarithmic == b.logarithmic && a.axisDefined == b.axisDefined && a.axisSymbol == b.axisSymbol &&
           a.axisUnit == b.axisUnit;
}

class AxesTest : public AppTest {
protected:
    // The picture opened through "Open &image...", as a new chart.
    Window& opened(platform::Bitmap picture) {
        Window& w = window ? *window : start();
        const std::string path = appData.file("chart.png");
        iotest::writeBytes(path, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
        desk().images.imageFiles[path] = std::move(picture);
        desk().openDialogAnswers = {path};
        w.trayMenu().openImage->click();
        return w;
    }
    Window& opened(const std::string& fixture) { return opened(testpng::readPng(kFixtures + "/" + fixture)); }

    void expectRight(const axestruth::Chart& truth) {
        std::string why;
        EXPECT_EQ(axestruth::judge(asFound(window->xAxis()), truth.x, true, truth.angle, why), axestruth::Outcome::Right)
            << truth.file << " X: " << why;
        why.clear();
        EXPECT_EQ(axestruth::judge(asFound(window->yAxis()), truth.y, false, truth.angle, why), axestruth::Outcome::Right)
            << truth.file << " Y: " << why;
    }
};

TEST_F(AxesTest, TheKeySetsBothAxesOnTheTicksWithTheValuesRead) {
    for (const char* file : {"mpl-02-spines.png", "gpcairo-33-frame.png", "gppng-55-frame.png"}) {
        const axestruth::Chart& truth = truthOf(file);
        Window& w = opened(file);
        key(kVkA);  // the pointer is outside the window: the largest chart
        expectRight(truth);
        EXPECT_EQ(w.contextMenu().xAxis.logScale->checked, truth.x.log) << file;
        EXPECT_EQ(w.contextMenu().yAxis.logScale->checked, truth.y.log) << file;
        EXPECT_TRUE(w.chartModified()) << file;
        EXPECT_TRUE(desk().errorMessages.empty()) << file;
        // The value labels show the values read, where a click edits them.
        for (const ui::Axis which : {ui::Axis::x, ui::Axis::y})
            for (uint8_t end = 0; end < 2; ++end) EXPECT_GT(w.labelArea(which, end).width(), 0) << file;
        // Three picture points read their ticks' values, within two pixels:
        // gnuplot's ticks lie on whole pixels, off its scale by up to half a
        // pixel, and a tick beyond the ends read takes the ends' error along.
        const axestruth::Tick& middleY = truth.y.ticks[truth.y.ticks.size() / 2];
        struct OnTick {
            axestruth::Tick tick;
            bool isX;
        };
        for (const OnTick& p : {OnTick{truth.x.ticks.front(), true}, {truth.x.ticks.back(), true}, {middleY, false}}) {
            const axestruth::Tick& t = p.tick;
            const bool isX = p.isX;
            auto valueAt = [&](double dx, double dy) {
                RealPoint values;
                pointToValues(w.xAxis(), w.yAxis(), {t.x + dx, t.y + dy}, values);
                return double(isX ? values.x : values.y);
            };
            const double below = isX ? valueAt(-2, 0) : valueAt(0, 2), above = isX ? valueAt(2, 0) : valueAt(0, -2);
            EXPECT_TRUE(below < double(t.value) && double(t.value) < above)
                << file << (isX ? " X " : " Y ") << double(t.value) << " not in " << below << " .. " << above;
        }
    }
}

TEST_F(AxesTest, TakesThePanelUnderThePointerOrUnderTheMenu) {
    const axestruth::Chart& truth = truthOf("mpl-04-panels.png");
    Window& w = opened(truth.file);
    const platform::Point onRightPanel = w.imageToScreen({truth.pointX, truth.pointY});
    move(onRightPanel.x, onRightPanel.y);
    key(kVkA);
    expectRight(truth);

    // The menu opened over the right panel finds it, though the pointer
    // has left the window by the time the item is chosen.
    opened(truth.file);
    const platform::Point stillOnRightPanel = w.imageToScreen({truth.pointX, truth.pointY});
    desk().onPopup = [&](platform::MenuItem&) {
        mainWindow->onMouseLeave();
        w.contextMenu().findAxes->click();
    };
    move(stillOnRightPanel.x, stillOnRightPanel.y);
    press(stillOnRightPanel.x, stillOnRightPanel.y, false, platform::MouseButton::Right);
    release(stillOnRightPanel.x, stillOnRightPanel.y, false, platform::MouseButton::Right);
    ASSERT_EQ(desk().popups.size(), 1u);
    expectRight(truth);
}

// Labels whitened away: beyond the X axis line (below it) and left of the Y
// axis line.
platform::Bitmap withoutLabels(bool x, bool y) {
    platform::Bitmap p = testpng::readPng(kFixtures + "/mpl-02-spines.png");
    const axestruth::Chart& c = truthOf("mpl-02-spines.png");
    const int axisY = int(c.x.ticks[0].y), axisX = int(c.y.ticks[0].x);
    for (int row = 0; row < p.height(); ++row)
        for (int col = 0; col < p.width(); ++col)
            if ((x && row > axisY + 6) || (y && col < axisX - 6)) p.at(col, row) = platform::kWhite;
    return p;
}

TEST_F(AxesTest, AnAxisDeclinedIsLeftAsItWasAndNamedInOneMessage) {
    struct Case {
        bool xLabels, yLabels;
        const char* message;
    };
    const Case cases[] = {
        {false, false, "The X axis labels could not be read.\nThe Y axis labels could not be read."},
        {true, false, "The Y axis labels could not be read."},
        {false, true, "The X axis labels could not be read."},
    };
    for (const Case& c : cases) {
        Window& w = opened(withoutLabels(!c.xLabels, !c.yLabels));
        drawXAxis(300, 400, 600, 400);  // hand-drawn, values 0 and 1
        drawYAxis(300, 400, 300, 150);
        saveAs("declined.chart");
        const CalibrationAxis x = w.xAxis(), y = w.yAxis();
        desk().errorMessages.clear();
        key(kVkA);
        EXPECT_EQ(desk().errorMessages, std::vector<std::string>{c.message});
        EXPECT_EQ(sameAxis(w.xAxis(), x), !c.xLabels) << c.message;
        EXPECT_EQ(sameAxis(w.yAxis(), y), !c.yLabels) << c.message;
        EXPECT_EQ(w.chartModified(), c.xLabels || c.yLabels) << c.message;
        if (c.xLabels) EXPECT_EQ(w.xAxis().point[1].value, 1.0L) << "the X axis as read";
        if (c.yLabels) EXPECT_EQ(w.yAxis().point[0].value, 0.0L) << "the Y axis as read";
    }
}

TEST_F(AxesTest, OneUndoStepRestoresBothAxesAndEscapeChangesNothing) {
    Window& w = opened("gppng-55-frame.png");  // a log X axis
    drawXAxis(300, 400, 600, 400);
    drawYAxis(300, 400, 300, 150);
    w.contextMenu().yAxis.dateTime->click();  // the labels read make it a number axis again
    ASSERT_TRUE(w.contextMenu().yAxis.dateTime->checked);
    const CalibrationAxis x = w.xAxis(), y = w.yAxis();

    desk().escapeHeld = true;  // held while the axes are sought
    key(kVkA);
    desk().escapeHeld = false;
    EXPECT_TRUE(sameAxis(w.xAxis(), x) && sameAxis(w.yAxis(), y));
    EXPECT_TRUE(desk().errorMessages.empty());
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);

    EXPECT_TRUE(w.contextMenu().yAxis.dateTime->checked);

    key(kVkA);
    ASSERT_TRUE(w.xAxis().isLogarithmic());
    ASSERT_FALSE(sameAxis(w.yAxis(), y));
    EXPECT_FALSE(w.contextMenu().yAxis.dateTime->checked);
    key(kVkZ, true);
    EXPECT_TRUE(sameAxis(w.xAxis(), x)) << "X and Y in one step";
    EXPECT_TRUE(sameAxis(w.yAxis(), y));
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);
    EXPECT_TRUE(w.contextMenu().yAxis.dateTime->checked);
    key(kVkY, true);
    expectRight(truthOf("gppng-55-frame.png"));
    key(kVkZ, true);
    key(kVkZ, true);
    key(kVkZ, true);
    EXPECT_FALSE(w.yAxis().axisDefined) << "the steps before made the Y axis count time and drew it";
}

}  // namespace
