// Date and time axes in the main window: "Date and time" and "Log axis"
// exclude each other and are undone with the calibration; moments typed at
// an axis end, a text in no accepted form refused with the forms; points
// shown, copied and exported as dates; "Export at X values..." through its
// form; a dated chart saved and loaded.
#include "support/AppHarness.h"

#include "io/ChartFile.h"
#include "model/Calendar.h"
#include "model/TimeFormatting.h"
#include "model/TimeParsing.h"
#include "model/valueMapping.h"
#include "ui/PointValueText.h"

namespace {

constexpr int kVkZ = 0x5A, kVkT = 0x54;

using model::TimeUnit;

class DatesTest : public AppTest {
protected:
    // Both axes drawn; X from screen x 100 to 900, Y from y 800 up to 100.
    Window& calibrated() {
        startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 100);
        return *window;
    }
    ui::AxisMenu& xMenu() { return window->contextMenu().xAxis; }
    // Types text into the value editor of an X axis end.
    void typeAtX(uint8_t end, const std::string& text) {
        const platform::Rect label = window->labelArea(ui::Axis::x, end);
        desk().valueEditorAnswers = {text};
        move(label.left + 1, label.top + 1);
        press(label.left + 1, label.top + 1);
        release(label.left + 1, label.top + 1);
    }
    // The text the editor of an X axis end opens with, as its label shows it.
    std::string shownAtX(uint8_t end) {
        desk().valueEditorAnswers.clear();  // Escape: nothing changes
        const platform::Rect label = window->labelArea(ui::Axis::x, end);
        move(label.left + 1, label.top + 1);
        press(label.left + 1, label.top + 1);
        release(label.left + 1, label.top + 1);
        return desk().valueEditorCalls.back().text;
    }
    void ctrlClick(int x, int y) {
        desk().controlHeld = true;
        move(x, y);
        press(x, y);
        release(x, y);
        desk().controlHeld = false;
    }
    // X from 2020-01-01 to 2024-01-01 typed, as a user calibrates a time axis.
    Window& datedChart() {
        calibrated();
        xMenu().dateTime->click();
        typeAtX(0, "2020-01-01");
        typeAtX(1, "2024-01-01");
        return *window;
    }
    const model::AxisKind& xKind() { return window->chart().axisKinds.x; }
};

Extended at(int64_t year, int month, int day, int hour = 0, int minute = 0) {
    return model::secondsAt({year, month, day}, hour, minute);
}

}  // namespace

TEST_F(DatesTest, DateAndTimeExcludesLogAxisAndIsUndoneWithTheCalibration) {
    Window& w = calibrated();
    typeAtX(0, "43831");
    typeAtX(1, "45292");
    xMenu().logScale->click();
    ASSERT_TRUE(w.xAxis().logarithmic);
    EXPECT_TRUE(xMenu().logScale->checked);

    // On: the log scale goes, the day numbers become the moments they are.
    xMenu().dateTime->click();
    EXPECT_TRUE(xKind().dateTime);
    EXPECT_TRUE(xMenu().dateTime->checked);
    EXPECT_FALSE(w.xAxis().logarithmic);
    EXPECT_FALSE(xMenu().logScale->checked);
    EXPECT_FALSE(xMenu().logScale->enabled);
    EXPECT_EQ(w.xAxis().point[0].value, at(2020, 1, 1));
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1));
    EXPECT_EQ(xKind().display, (model::TimeDisplay{TimeUnit::day, false}));
    EXPECT_FALSE(w.chart().axisKinds.y.dateTime) << "the other axis keeps its kind";
    EXPECT_TRUE(window->contextMenu().yAxis.logScale->enabled);

    // "Log axis" is refused while the axis counts time.
    xMenu().logScale->click();
    EXPECT_FALSE(w.xAxis().logarithmic);
    EXPECT_FALSE(xMenu().logScale->checked);

    // Off: numbers again, the same numbers; "Log axis" offered again.
    xMenu().dateTime->click();
    EXPECT_FALSE(xKind().dateTime);
    EXPECT_FALSE(xMenu().dateTime->checked);
    EXPECT_TRUE(xMenu().logScale->enabled);
    EXPECT_EQ(w.xAxis().point[0].value, 43831);
    EXPECT_EQ(w.xAxis().point[1].value, 45292);

    // Undo brings the date axis back, then the log scale.
    key(kVkZ, true);
    EXPECT_TRUE(xKind().dateTime);
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1));
    EXPECT_TRUE(xMenu().dateTime->checked);
    key(kVkZ, true);
    EXPECT_FALSE(xKind().dateTime);
    EXPECT_TRUE(w.xAxis().logarithmic);
    EXPECT_TRUE(xMenu().logScale->checked);
    EXPECT_EQ(w.xAxis().point[0].value, 43831);
}

TEST_F(DatesTest, TypedMomentsSetTheValuesAndTheFinestUnitShown) {
    Window& w = datedChart();
    EXPECT_EQ(w.xAxis().point[0].value, at(2020, 1, 1));
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1));
    EXPECT_EQ(xKind().display, (model::TimeDisplay{TimeUnit::day, false}));
    EXPECT_EQ(shownAtX(0), "2020-01-01");
    EXPECT_TRUE(desk().errorMessages.empty());

    // A text in no form keeps the value and shows the forms.
    typeAtX(1, "next tuesday");
    ASSERT_EQ(desk().errorMessages.size(), 1u);
    EXPECT_EQ(desk().errorMessages.back(), model::timeFormsMessage(model::systemDateLocale()));
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1));

    // Minutes at one end show both ends in minutes; typing the day again
    // where the minutes were shows days again.
    typeAtX(1, "2024-01-01 12:30");
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1, 12, 30));
    EXPECT_EQ(xKind().display.finest, TimeUnit::minute);
    EXPECT_EQ(shownAtX(0), "2020-01-01 00:00");
    typeAtX(1, "2024-01-01");
    EXPECT_EQ(xKind().display.finest, TimeUnit::day);

    // The locale's short date (month/day/year here) and a day number.
    typeAtX(1, "3/1/2024");
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 3, 1));
    typeAtX(1, "45352.5");
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 3, 1, 12));

    // The same moment at both ends is refused as any equal value.
    typeAtX(1, "2020-01-01");
    EXPECT_EQ(desk().errorMessages.back(), kEqualValuesMessage);
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 3, 1, 12));

    // Times of day alone at both ends: the clock alone is shown.
    typeAtX(0, "08:00");
    typeAtX(1, "17:30");
    EXPECT_EQ(xKind().display, (model::TimeDisplay{TimeUnit::minute, true}));
    EXPECT_EQ(shownAtX(0), "08:00");
}

TEST_F(DatesTest, PointsReadAsDatesInTheTableTheTextsAndTheCopies) {
    Window& w = datedChart();
    // A quarter of the way: 365.25 days after 2020-01-01, a leap year.
    ctrlClick(300, 450);
    const RealPoint p = w.chart().points.points()[0].at;
    RealPoint values;
    pointToValues(w.xAxis(), w.yAxis(), p, values);
    EXPECT_NEAR(static_cast<double>(values.x), static_cast<double>(at(2020, 12, 31, 6)), 1e-3);

    key(kVkT);
    EXPECT_EQ(desk().listWindow.events->cellText(0, 2), "2020-12-31");
    EXPECT_EQ(ui::pointValueText(w.xAxis(), values.x, std::nullopt, xKind()), "X: 2020-12-31 ");
    EXPECT_EQ(ui::pointValueText(w.xAxis(), values.x, 3600 * 3.2L, xKind()), "X: 2020-12-31 \xC2\xB1" "3.2 h ");

    window->contextMenu().points.copyValues->click();
    EXPECT_EQ(desk().clipboardText, "Series\tX\tY\r\nSeries 1\t2020-12-31 06:00:00\t0.5\r\n");
    window->contextMenu().points.dayNumbers->click();
    EXPECT_TRUE(window->contextMenu().points.dayNumbers->checked);
    window->contextMenu().points.copyValues->click();
    EXPECT_EQ(desk().clipboardText, "Series\tX\tY\r\nSeries 1\t44196.25\t0.5\r\n");
}

TEST_F(DatesTest, ExportAtXValuesThroughItsFormOneXColumnForTwoSeries) {
    Window& w = datedChart();
    ui::PointsMenu& points = window->contextMenu().points;
    EXPECT_TRUE(points.exportGrid->enabled);
    // Series 1 from 2020-12-31 06:00 to 2022-12-31 18:00 at Y 0.5; series 2
    // from 2021-12-31 12:00 to 2024-01-01 at Y 1.
    ctrlClick(300, 450);
    ctrlClick(700, 450);
    points.newSeries->click();
    ctrlClick(500, 100);
    ctrlClick(900, 100);
    ASSERT_EQ(w.chart().points.points().size(), 4u);

    // First a step that is no step of time: refused with its reason, the
    // form stays open; then a year.
    std::vector<platform::GridExportForm> seen;
    desk().gridExportDialog = [&](platform::GridExportForm& form, bool datesOffered) {
        EXPECT_TRUE(datesOffered);
        seen.push_back(form);
        form.start = "2020-01-01";
        form.end = "2024-01-01";
        form.step = seen.size() == 1 ? "fortnightly" : "1 y";
        form.output = platform::GridExportForm::Output::clipboard;
        return true;
    };
    points.exportGrid->click();
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(desk().errorMessages.size(), 1u);
    EXPECT_NE(desk().errorMessages[0].find("\"fortnightly\" cannot be read as a step of time"), std::string::npos);
    EXPECT_EQ(desk().clipboardText,
              "X\tSeries 1\tSeries 2\r\n"
              "2020-01-01 00:00:00\t\t\r\n"
              "2021-01-01 00:00:00\t0.5\t\r\n"
              "2022-01-01 00:00:00\t0.5\t1\r\n"
              "2023-01-01 00:00:00\t\t1\r\n"
              "2024-01-01 00:00:00\t\t1\r\n");

    // Again, the form as it was left: a pasted list, the long form, day
    // numbers, to a CSV file.
    desk().gridExportDialog = [&](platform::GridExportForm& form, bool) {
        seen.push_back(form);
        form.fromList = true;
        form.list = "2023-01-01\r\n2021-06-01";
        form.longForm = true;
        form.dayNumbers = true;
        form.output = platform::GridExportForm::Output::csvFile;
        return true;
    };
    const std::string csv = appData.file("grid.csv");
    desk().saveDialogAnswers = {csv};
    points.exportGrid->click();
    EXPECT_EQ(seen.back().step, "1 y") << "the texts of the last export";
    EXPECT_TRUE(points.dayNumbers->checked) << "the form's choice is the menu's";
    const std::vector<uint8_t> written = iotest::readBytes(csv);
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "series,x,y\r\n"
              "Series 1,44927,\r\n"
              "Series 1,44348,0.5\r\n"
              "Series 2,44927,1\r\n"
              "Series 2,44348,\r\n");

    // Cancel exports nothing; without both axes the item is greyed.
    desk().gridExportDialog = [](platform::GridExportForm&, bool) { return false; };
    desk().clipboardText.clear();
    points.exportGrid->click();
    EXPECT_EQ(desk().clipboardText, "");
    window->contextMenu().yAxis.mark->click();
    press(100, 800);
    EXPECT_FALSE(points.exportGrid->enabled);
}

TEST_F(DatesTest, ADatedChartSavedAndLoadedIsTheSameFile) {
    datedChart();
    ctrlClick(300, 450);
    const std::string path = saveAs("dated.chart");
    const std::vector<uint8_t> saved = iotest::readBytes(path);
    stop();
    Window& w = start();
    desk().openDialogAnswers = {path};
    w.trayMenu().loadChart->click();
    EXPECT_TRUE(desk().errorMessages.empty());
    EXPECT_EQ(w.chart().axisKinds.x, (model::AxisKind{true, {TimeUnit::day, false}}));
    EXPECT_EQ(w.xAxis().point[1].value, at(2024, 1, 1));
    EXPECT_TRUE(w.contextMenu().xAxis.dateTime->checked);
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->enabled);
    // As loaded, before the labels move to the window's new place.
    EXPECT_EQ(io::encodeChart(w.chart()), saved);
}

TEST_F(DatesTest, ExportAtXValuesOnNumberAxesOffersNoDayNumbers) {
    calibrated();  // X from 0 to 1
    ctrlClick(300, 450);
    ctrlClick(700, 450);
    int calls = 0;
    desk().gridExportDialog = [&](platform::GridExportForm& form, bool datesOffered) {
        EXPECT_FALSE(datesOffered);
        form.start = ++calls == 1 ? "a" : "0.3";
        form.step = "0.2";
        form.end = "0.9";
        form.dayNumbers = true;  // greyed: not taken
        return true;
    };
    window->contextMenu().points.exportGrid->click();
    ASSERT_EQ(desk().errorMessages.size(), 1u);
    EXPECT_EQ(desk().errorMessages[0], "\"a\" cannot be read as the start.");
    EXPECT_EQ(desk().clipboardText, "X\tSeries 1\r\n0.3\t0.5\r\n0.5\t0.5\r\n0.7\t0.5\r\n0.9\t\r\n");
    EXPECT_FALSE(window->contextMenu().points.dayNumbers->checked);
}
