// Points on the main window: Ctrl + click and drag, Delete, the "Points"
// submenu, the table window, undo and redo of every kind of change, and the
// points' way through the chart file.
#include "support/AppHarness.h"

#include "io/PointsExport.h"
#include "io/WindowPlacementFile.h"
#include "model/valueMapping.h"
#include "view/PointMarkers.h"
#include "view/formatValue.h"

namespace {

// These are Windows virtual key codes; those of the letter keys equal the capital letters' ASCII
// codes, so 0x54 is T.
constexpr int kVkDelete = 0x2E, kVkT = 0x54, kVkY = 0x59, kVkZ = 0x5A, kVkC = 0x43;

// The fixture shared by the point tests. Its helpers go through the window pointer at each call
// instead of keeping a reference, so they still work after a test has stopped and restarted the
// program.
class PointsTest : public AppTest {
protected:
    // Draws both axes but sets no values and saves nothing. The axes keep their initial values,
    // the chart counts as modified, and no press is waiting to be swallowed after a file dialog.
    // The X axis is 800 picture pixels long and the Y axis 700.
    Window& calibrated() {
        startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 100);
        return *window;
    }
    // Ctrl is a state of the simulated desktop, not an argument of the mouse events, so it has to
    // be set before the press and cleared afterwards; otherwise later plain clicks in the test
    // would count as Ctrl + click. The move comes first so that press and release happen without
    // movement.
    void ctrlClick(int x, int y) {
        desk().controlHeld = true;
        move(x, y);
        press(x, y);
        release(x, y);
        desk().controlHeld = false;
    }
    void keyWithShift(int vk, bool ctrl) { keyDown(vk, true, ctrl); }
    // Refers to the live table of the current chart. A test that wants to compare with an earlier
    // state must take a copy.
    const model::PointsTable& points() { return window->chart().points; }
    ui::PointsMenu& menu() { return window->contextMenu().points; }
    // A point is kept as a picture position, and its values are worked out here from the axes as
    // they are now. The same point therefore gives other values after a recalibration, with no
    // change to the table.
    RealPoint valuesOf(size_t i) {
        RealPoint v;
        pointToValues(window->xAxis(), window->yAxis(), points().points()[i].at, v);
        return v;
    }
};

TEST_F(PointsTest, CtrlClickAddsThePointUnderThePointerAndADoubleClickStillMarks) {
    Window& w = calibrated();
    ctrlClick(300, 500);
    ASSERT_EQ(points().points().size(), 1u);
    EXPECT_EQ(points().points()[0].at.x, w.screenToImage(300, 500).x);
    EXPECT_EQ(points().points()[0].at.y, w.screenToImage(300, 500).y);
    EXPECT_FALSE(w.chart().pointMarked);
    EXPECT_TRUE(w.chartModified());

    // Ctrl + double click: press, release, double click, press, release.
    desk().controlHeld = true;
    // The whole sequence may add just one point, so the count goes from 1 to 2, and with Ctrl held
    // the double click must not set the mark.
    move(400, 400);
    press(400, 400);
    release(400, 400);
    doubleClick();
    press(400, 400);
    release(400, 400);
    desk().controlHeld = false;
    EXPECT_EQ(points().points().size(), 2u);
    EXPECT_FALSE(w.chart().pointMarked);

    // The same sequence without Ctrl sets the mark and leaves the two points alone.
    move(450, 450);
    press(450, 450);
    release(450, 450);
    doubleClick();
    press(450, 450);
    release(450, 450);
    EXPECT_TRUE(w.chart().pointMarked);
    EXPECT_EQ(points().points().size(), 2u);
}

// On a label, editing wins over adding a point. The answer is queued before the click because the
// editor opens during it.
TEST_F(PointsTest, CtrlClickOnAValueLabelEditsTheValue) {
    Window& w = calibrated();
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    desk().valueEditorAnswers = {std::string("5")};
    ctrlClick(label.left + 1, label.top + 1);
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(w.xAxis().point[1].value, 5);
}

// A Ctrl press within a marker's ring takes hold of that point instead of adding one, which is why
// the count stays at 2 throughout.
TEST_F(PointsTest, CtrlDragOnAMarkerMovesItAndAutoScrollCarriesIt) {
    Window& w = calibrated();
    ctrlClick(300, 500);
    ctrlClick(600, 200);
    // A copy, since the drag below changes the position in the table.
    const RealPoint first = points().points()[0].at;
    desk().controlHeld = true;
    press(301, 501);  // within the ring
    move(350, 520);
    release(350, 520);
    desk().controlHeld = false;
    // The press was one pixel off the centre, yet the point lands exactly under the pointer: the
    // distance between grip and centre is not carried along.
    EXPECT_EQ(points().points()[0].at.x, w.screenToImage(350, 520).x);
    EXPECT_EQ(points().points().size(), 2u);
    EXPECT_EQ(points().selectedIndices(), std::vector<size_t>{0});

    // One undo takes back the drag, and the point is at (300, 500) again for the next one.
    key(kVkZ, true);
    EXPECT_EQ(points().points()[0].at.x, first.x);

    // Dragged to the edge, the view scrolls and the point stays under the pointer.
    desk().controlHeld = true;
    move(300, 500);
    press(300, 500);
    move(1919, 500);
    // Read after the move, so that only scrolling from here on counts. The pointer then rests at
    // the edge while the timers fire, and the expected position is worked out with the scrolled
    // view.
    const Extended before = w.viewport().offsetX;
    headless::fireTimers(50);
    release(1919, 500);
    desk().controlHeld = false;
    EXPECT_NE(w.viewport().offsetX, before);
    EXPECT_EQ(points().points()[0].at.x, w.screenToImage(1919, 500).x);
}

TEST_F(PointsTest, ValuesFollowRecalibrationAndAScaleSwitch) {
    Window& w = calibrated();
    ctrlClick(500, 450);
    // The point is halfway along the X axis: (500.5 - 100.5) / 800 = 0.5. With the axis running
    // from 0 to 1 that is 0.5, and once the end is set to 1000 it is 500.
    const RealPoint linear = valuesOf(0);
    desk().valueEditorAnswers = {std::string("1000")};
    const platform::Rect label = w.labelArea(ui::Axis::x, 1);
    move(label.left + 1, label.top + 1);
    press(label.left + 1, label.top + 1);
    release(label.left + 1, label.top + 1);
    EXPECT_NEAR(double(valuesOf(0).x), double(linear.x) * 1000, 1e-9);
    // The start has to leave 0 before the switch, because a logarithmic scale has no place for
    // zero.
    desk().valueEditorAnswers = {std::string("1")};
    const platform::Rect start = w.labelArea(ui::Axis::x, 0);
    move(start.left + 1, start.top + 1);
    press(start.left + 1, start.top + 1);
    release(start.left + 1, start.top + 1);
    w.contextMenu().xAxis.logScale->click();
    ASSERT_TRUE(w.xAxis().logarithmic);
    const RealPoint e0 = w.xAxis().point[0].coordinates, e1 = w.xAxis().point[1].coordinates;
    // f is the point's share of the way along the axis, here 0.5. On a logarithmic axis from 1 to
    // 1000 the value is 1000 to the power f, about 31.6.
    const Extended f = (points().points()[0].at.x - e0.x) / (e1.x - e0.x);
    EXPECT_NEAR(double(valuesOf(0).x), std::pow(1000.0, double(f)), 1e-9);
    key(kVkT);
    // Column 2 holds the X value, so the table must show the value on the new scale.
    EXPECT_EQ(desk().listWindow.events->cellText(0, 2), formatValue(valuesOf(0).x));
}

// Runs a list of changes and records a snapshot after each, then checks that every undo and every
// redo lands on exactly the neighbouring snapshot. A new kind of undoable change belongs in the
// list, and whatever it alters must show in the snapshot.
TEST_F(PointsTest, UndoAndRedoWalkBackAndForthThroughEveryKindOfChange) {
    Window& w = calibrated();
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = "t";
        unit = "s";
        return true;
    };
    struct Snapshot {
        std::string text;
        int width;
        bool operator==(const Snapshot&) const = default;
    };
    // Packs what the changes touch into one comparable value. The points' CSV text also depends on
    // the axes, and the picture's width reveals a crop.
    auto snapshot = [&] {
        const io::ChartDocument& c = w.chart();
        return Snapshot{std::to_string(double(c.xAxis.point[0].coordinates.x)) + io::pointsCsvText(c.points, c.xAxis, c.yAxis) + "|" + c.xAxis.axisSymbol + c.xAxis.axisUnit +
                            (c.xAxis.logarithmic ? "log" : "lin") + (c.display.showHelp ? "help" : "") +
                            (c.pointMarked ? std::to_string(double(c.markedPoint.x)) : "") + "|" +
                            std::to_string(c.points.series().size()) + c.points.series().back().name,
                        c.picture.width()};
    };
    // The order matters: Delete acts on the point added just before it, and clearing asks its
    // question only while points are left.
    const std::vector<std::function<void()>> changes = {
        [&] { ctrlClick(300, 500); },
        [&] { ctrlClick(400, 300); },
        [&] {
            move(450, 450);
            doubleClick();
        },
        [&] { w.contextMenu().xAxis.symbolAndUnit->click(); },
        [&] { w.contextMenu().showHelp->click(); },
        [&] { menu().newSeries->click(); },
        [&] { ctrlClick(500, 600); },
        [&] { key(kVkDelete); },
        [&] {
            // The queued Yes to the question; without it nothing would be cleared.
            desk().answers = {true};
            menu().clearPoints->click();
        },
        [&] {
            w.contextMenu().cropChart->click();
            drag(50, 50, 1000, 900);
        },
        [&] { ctrlClick(400, 500); },
        [&] {  // a crop while there are points: undo puts them back with the picture
            w.contextMenu().cropChart->click();
            drag(600, 300, 1300, 900);
        },
        [&] { drawXAxis(120, 790, 880, 790); },
    };
    // The first entry is the state before any change, so states[i] is the state after i changes.
    std::vector<Snapshot> states{snapshot()};
    for (const auto& change : changes) {
        change();
        states.push_back(snapshot());
        // A change the snapshot can't see would let a missing or doubled undo step pass unnoticed,
        // so neighbouring states must differ.
        ASSERT_NE(states.back(), states[states.size() - 2]) << states.size() - 1;
    }
    // Exactly one Ctrl+Z per change. The loop ends at 1, since states[0] has nothing before it.
    for (size_t i = states.size() - 1; i > 0; --i) {
        key(kVkZ, true);
        ASSERT_EQ(snapshot(), states[i - 1]) << "undo to " << i - 1;
    }
    // Alternates the two redo shortcuts: Ctrl+Y for odd steps, Ctrl+Shift+Z for even ones.
    for (size_t i = 1; i < states.size(); ++i) {
        if (i % 2)
            key(kVkY, true);
        else
            keyWithShift(kVkZ, true);
        ASSERT_EQ(snapshot(), states[i]) << "redo to " << i;
    }
    // The menu's check mark has to follow undo and redo along with the chart's own setting.
    EXPECT_TRUE(w.contextMenu().showHelp->checked == w.chart().display.showHelp);
}

TEST_F(PointsTest, ACaptureOrALoadStartsANewHistory) {
    Window& w = calibrated();
    ctrlClick(300, 500);
    const std::string file = saveAs("points.chart");
    press(1, 1);  // the press the dialog leaves to be swallowed
    release(1, 1);
    // Added after saving, so the file holds one point and the window two; loading then visibly
    // changes the table.
    ctrlClick(400, 500);
    ASSERT_EQ(points().points().size(), 2u);

    desk().openDialogAnswers = {file};
    w.trayMenu().loadChart->click();
    ASSERT_EQ(points().points().size(), 1u);
    // An undo reaching back past the load would change the points or take away an axis; neither
    // may happen.
    key(kVkZ, true);
    EXPECT_EQ(points().points().size(), 1u);
    EXPECT_EQ(w.xAxis().axisDefined, true);

    w.captureScreen();
    EXPECT_TRUE(points().isDefault());
    key(kVkZ, true);
    EXPECT_TRUE(points().isDefault());
}

TEST_F(PointsTest, PointsMenuAndClearAsksOnlyWhenThereArePoints) {
    Window& w = calibrated();
    std::vector<std::string> captions;
    for (const auto& item : menu().submenu->items) captions.push_back(item->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Show table", "Show points", "New series", "Copy values",
                                                  "Export CSV...", "Clear points", "Trace curve",
                                                  "Trace markers", "Export at X values...",
                                                  "Dates as day numbers"}));
    EXPECT_TRUE(menu().showPoints->checked);
    // With no points there is nothing to lose, so no question is asked.
    menu().clearPoints->click();
    EXPECT_TRUE(desk().questions.empty());
    ctrlClick(300, 500);
    menu().clearPoints->click();  // answered No
    EXPECT_EQ(desk().questions.size(), 1u);
    EXPECT_EQ(points().points().size(), 1u);
    EXPECT_FALSE(w.helpLines().empty());
}

TEST_F(PointsTest, MarkersShowInTheSeriesColourOnlyWhileShowPointsIsChecked) {
    calibrated();
    auto w = [&]() -> Window& { return *window; };
    ctrlClick(300, 500);
    menu().newSeries->click();
    ctrlClick(600, 300);
    const platform::Point a = window->imageToScreen(points().points()[0].at);
    const platform::Point b = window->imageToScreen(points().points()[1].at);
    move(1500, 950);  // the live point's cross away from the markers
    EXPECT_EQ(frame().at(a.x + view::kMarkerRadius, a.y), view::seriesColour(0));
    EXPECT_EQ(frame().at(a.x + view::kMarkerRadius + 1, a.y), platform::kWhite);  // the halo
    // The ring is hollow: at its centre the picture itself shows through.
    EXPECT_EQ(frame().at(a.x, a.y), w().chart().picture.bitmap.at(int(points().points()[0].at.x), int(points().points()[0].at.y)));
    // The point added last is the selected one. Its ring reaches one pixel further out, and the
    // halo moves out with it.
    EXPECT_EQ(frame().at(b.x - view::kMarkerRadius - 1, b.y), view::seriesColour(1));  // the selected ring is thicker
    EXPECT_EQ(frame().at(b.x - view::kMarkerRadius - 2, b.y), platform::kWhite);
    menu().showPoints->click();
    EXPECT_NE(frame().at(a.x + view::kMarkerRadius, a.y), view::seriesColour(0));
}

// The markers come after the axes and the marked point, and among
// themselves in table order, though the composition holds them under all.
TEST_F(PointsTest, MarkersLieOverTheAxesAndTheMarkedPointInTheTablesOrder) {
    calibrated();
    move(300, 500);
    doubleClick();
    ctrlClick(300, 500);  // on the marked point's cross
    ctrlClick(500, 800);  // on the X axis
    menu().newSeries->click();
    ctrlClick(500, 791);  // above that one, off the axis: its ring meets the other's halo
    move(1500, 950);
    auto at = [&](size_t i) { return window->imageToScreen(points().points()[i].at); };
    // Each pixel checked is one where two things compete: the mark's cross for point 0, the X axis
    // for point 1, and for point 2 the side of its ring facing point 1, nine pixels below. There
    // the later marker must win over the earlier one's halo.
    EXPECT_EQ(frame().at(at(0).x + view::kMarkerRadius, at(0).y), view::seriesColour(0));
    EXPECT_EQ(frame().at(at(1).x + view::kMarkerRadius, at(1).y), view::seriesColour(0));
    EXPECT_EQ(frame().at(at(2).x, at(2).y + view::kMarkerRadius), view::seriesColour(1));
}

TEST_F(PointsTest, TableWindowRowsSelectionDeleteSelectAllRenameAndPlacement) {
    Window& w = calibrated();
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = "t";
        unit = "s";
        return true;
    };
    w.contextMenu().xAxis.symbolAndUnit->click();
    key(kVkT);
    headless::ListWindowState& table = desk().listWindow;
    ASSERT_TRUE(table.exists && table.visible);
    EXPECT_EQ(table.caption, "Points");
    // A symbol and unit make the heading "t [s]"; an axis without them is headed by its plain
    // letter.
    EXPECT_EQ(table.columns, (std::vector<std::string>{"#", "Series", "t [s]", "Y"}));
    EXPECT_EQ(table.rowCount, 0u);
    EXPECT_NE(table.emptyText.find("Ctrl + click"), std::string::npos);

    for (int i = 0; i < 3; ++i) ctrlClick(200 + 100 * i, 500);
    EXPECT_EQ(table.rowCount, 3u);
    // A newly added point becomes the only selected one, and the open table follows.
    EXPECT_EQ(table.selection, std::vector<size_t>{2});
    EXPECT_EQ(table.events->cellText(1, 0), "2");
    EXPECT_EQ(table.events->cellText(1, 1), "Series 1");
    EXPECT_EQ(table.events->cellText(1, 3), formatValue(valuesOf(1).y));

    // Calls the handlers as the list window would. The selection goes from the table to the
    // points, and Delete then removes both selected rows, leaving one of three.
    table.events->onSelectionChanged({0, 1});
    EXPECT_EQ(points().selectedIndices(), (std::vector<size_t>{0, 1}));
    table.events->onDeleteKey();
    EXPECT_EQ(table.rowCount, 1u);
    table.events->onSelectAll();
    EXPECT_EQ(table.selection, std::vector<size_t>{0});

    // The two escaped bytes are an a umlaut in UTF-8, so the rename is also tried with a character
    // outside ASCII.
    desk().valueEditorAnswers = {std::string("Messung \xC3\xA4")};
    table.events->onCellDoubleClick(0, 1);
    EXPECT_EQ(points().series()[0].name, "Messung \xC3\xA4");
    key(kVkZ, true);
    EXPECT_EQ(points().series()[0].name, "Series 1");

    // The placement is reported through the event, and must still be in force after a restart.
    table.bounds = platform::Rect::withSize(50, 60, 500, 400);
    table.events->onPlacementChanged(table.bounds);
    stop();
    start().contextMenu().points.showTable->click();
    EXPECT_EQ(desk().listWindow.bounds, platform::Rect::withSize(50, 60, 500, 400));

    // A place off every monitor: centred on the main window's monitor.
    stop();
    desk().monitors = {platform::Rect::withSize(0, 0, 1280, 800), platform::Rect::withSize(1280, 0, 1280, 800)};
    io::writeWindowPlacement(ui::pointsWindowPlacementPath(), platform::Rect::withSize(-30000, -30000, 500, 400));
    Window& again = start();
    again.nativeWindow().setBounds(platform::Rect::withSize(1300, 10, 600, 400));
    again.contextMenu().points.showTable->click();
    // The main window is on the second monitor, which starts at x = 1280. Centred there: 1280 +
    // (1280 - 500) / 2 = 1670 and (800 - 400) / 2 = 200.
    EXPECT_EQ(desk().listWindow.bounds, platform::Rect::withSize(1670, 200, 500, 400));
}

TEST_F(PointsTest, CopyValuesPutsTabTextOnTheClipboardAndCtrlCStillCopiesTheView) {
    calibrated();
    ctrlClick(300, 500);
    const int pictures = desk().clipboardWrites;
    key(kVkC, true);
    EXPECT_EQ(desk().clipboardWrites, pictures + 1);
    // Plain Ctrl+C wrote to the clipboard, but no text.
    EXPECT_TRUE(desk().clipboardText.empty());
    desk().decimalSeparator = ',';
    keyWithShift(kVkC, true);
    EXPECT_EQ(desk().clipboardText,
              io::pointsTabText(points(), window->xAxis(), window->yAxis(), ','));
    // Makes sure that the comparison above really covered the decimal comma: the point's X value
    // is 200 / 800, a fraction.
    EXPECT_NE(desk().clipboardText.find(','), std::string::npos);
}

TEST_F(PointsTest, ExportCsvAndTheChartFileKeepThePoints) {
    calibrated();
    ctrlClick(300, 500);
    menu().newSeries->click();
    ctrlClick(600, 300);
    desk().saveDialogAnswers = {appData.file("points.csv")};
    menu().exportCsv->click();
    const std::vector<uint8_t> csv = iotest::readBytes(appData.file("points.csv"));
    EXPECT_EQ(std::string(csv.begin(), csv.end()), io::pointsCsvText(points(), window->xAxis(), window->yAxis()));

    // A copy, because the program is stopped and the chart replaced before the comparison.
    const model::PointsTable before = points();
    const std::string file = saveAs("points.chart");
    stop();
    start();
    desk().openDialogAnswers = {file};
    window->trayMenu().loadChart->click();
    ASSERT_EQ(points().points().size(), 2u);
    EXPECT_EQ(points().series(), before.series());
    // Compared exactly: the file must bring the position back without rounding.
    EXPECT_EQ(points().points()[1].at.x, before.points()[1].at.x);
}

}  // namespace

namespace {

// The keyboard's way: the arrow keys place the pointer, Insert adds the point.
TEST_F(PointsTest, InsertAddsThePointTheArrowKeysChose) {
    calibrated();
    move(400, 300);
    key(0x27);  // right arrow: one picture pixel at zoom 1
    key(0x2D);
    ASSERT_EQ(points().points().size(), 1u);
    EXPECT_EQ(points().points()[0].at.x, 401.5L);
    EXPECT_EQ(points().points()[0].at.y, 300.5L);
    // Insert on the same spot adds a second point there; it doesn't pick up the one that is
    // already there.
    key(0x2D);
    EXPECT_EQ(points().points().size(), 2u);
    key(0x5A, true);  // Ctrl+Z: one step per point
    EXPECT_EQ(points().points().size(), 1u);
}

}  // namespace
