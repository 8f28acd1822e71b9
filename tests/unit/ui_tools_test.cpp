// The Tools menu in the main window: the magnifier at the pointer, placing
// the pointer from the keyboard, the resolution of the point texts, and the
// settings that keep the choices.
#include "support/AppHarness.h"

#include <cmath>
#include <filesystem>

#include "model/ReadingResolution.h"
#include "platform/Text.h"
#include "ui/PointValueText.h"
#include "ui/ToolSettings.h"
#include "view/Magnifier.h"
#include "view/Overlays.h"
#include "view_test_pixels.h"

namespace {

// Tests the loupe, the keys that move the pointer and mark points, the resolution shown with point
// values, and the settings file behind these choices. Most tests send input to the window and then
// compare two pictures: frame(), which is what the window shows with the loupe, and viewBitmap(),
// the kept view without it. The captured screen is a pattern coloured by position, so the colour
// of a pixel tells which picture pixel it came from. Expected places are worked out in the tests
// from zoom and offset, and the moves the program asks for are read from the desktop's record.
constexpr int kVkReturn = 0x0D, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkM = 0x4D;
constexpr int kLoupe = view::kLoupeSize;

class ToolsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Must be set before a test captures the screen, as the captured picture is made of these
        // colours.
        desk().screenPixel = viewtest::patternColour;  // each picture pixel its own colour
    }
    // Marks Shift on the key event only. What a pointer move reports comes from desk().shiftHeld,
    // which a test has to set itself.
    void shiftKey(int vk) { keyDown(vk, true, false); }
    // The last move the program itself asked for; moves sent by a test are not recorded here. The
    // record must not be empty, so call it only after a key has moved the pointer.
    platform::Point pointer() const { return headless::desktop().pointerMoves.back(); }

    // The loupe's outer ring is black and the frame the window keeps for
    // export is untouched there.
    bool loupeAt(platform::Point o) {
        // Looks at the first and last pixel of the square. Asking that the kept view is not black
        // there rules out a match with a picture that is black anyway.
        const platform::Bitmap& kept = window->viewBitmap();
        for (const platform::Point corner : {o, platform::Point{o.x + kLoupe - 1, o.y + kLoupe - 1}})
            if (frame().at(corner.x, corner.y) != platform::kBlack ||
                kept.at(corner.x, corner.y) == platform::kBlack)
                return false;
        return true;
    }
    bool framesEqual(const platform::Bitmap& a, const platform::Bitmap& b) {
        // Sizes first, because the row comparison reads as many pixels from b as a is wide.
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); ++y)
            if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
        return true;
    }
    void writeSettings(const std::string& text) {
        // A fresh profile may not have the folder yet. The text is written and read back as raw
        // bytes, so line ends and odd characters are compared as they stand on disk.
        std::filesystem::create_directories(appData.path() / "Velmora");
        iotest::writeBytes(appData.file("Velmora/Settings.ini"), std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string settingsText() {
        const auto bytes = iotest::readBytes(appData.file("Velmora/Settings.ini"));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ToolsTest, LoupeFollowsThePointerFlipsAtTheEdgesAndGoesWhenItLeaves) {
    Window& w = startAndCapture();
    EXPECT_TRUE(framesEqual(frame(), w.viewBitmap())) << "no loupe before the pointer came";
    // The loupe normally starts 24 pixels right of and below the pointer. At x = 1850 it would
    // reach 1850 + 24 + 160 = 2034, past the last column 1919, so it flips to 1850 - 184 = 1666.
    // Each direction flips by itself, as the second and third cases show.
    const struct {
        platform::Point pointer, origin;
    } cases[] = {
        {{500, 400}, {524, 424}},
        {{1850, 400}, {1850 - 184, 424}},
        {{500, 1050}, {524, 1050 - 184}},
        {{1850, 1050}, {1850 - 184, 1050 - 184}},
        {{10, 600}, {34, 624}},
    };
    for (const auto& c : cases) {
        move(c.pointer.x, c.pointer.y);
        EXPECT_TRUE(loupeAt(c.origin)) << c.pointer.x << "," << c.pointer.y;
    }
    EXPECT_TRUE(desk().window.watchesPointerLeaving) << "the loupe needs to hear of it";
    mainWindow->onMouseLeave();
    EXPECT_TRUE(framesEqual(frame(), w.viewBitmap()));
    // The loupe went away when the pointer left, so it must be brought back first; otherwise the
    // check after M would pass without M doing anything.
    move(500, 400);
    key(kVkM);
    EXPECT_FALSE(w.contextMenu().magnifier->checked);
    EXPECT_TRUE(framesEqual(frame(), w.viewBitmap())) << "M turns it off";
    EXPECT_FALSE(desk().window.watchesPointerLeaving) << "nothing else needs it";
    key(kVkM);
    EXPECT_TRUE(loupeAt({524, 424}));
}

TEST_F(ToolsTest, LoupeShowsThePicturePixelsUnderThePointEnlarged) {
    // At a zoom above 1 the pointer's image point lies inside a picture
    // pixel; the loupe's centre pixel shows that point, and every loupe pixel
    // the picture pixel under its own middle.
    for (const Extended zoom : {1.0L, 5.0L, view::zoomUpperBound()}) {
        SCOPED_TRACE(double(zoom));
        SetUp();
        Window& w = startAndCapture();
        w.arrangeZoom(zoom);
        move(701, 403);
        const RealPoint p = w.screenToImage(701, 403);
        const Extended mag = view::loupeMagnification(zoom);
        const platform::Point o{725, 427};
        ASSERT_TRUE(loupeAt(o));
        int compared = 0, wrong = 0;
        // Leaves out the two outermost pixels on every side, where the loupe's border lies, which
        // gives 156 * 156 places to look at.
        for (int j = 2; j < kLoupe - 2; ++j)
            for (int k = 2; k < kLoupe - 2; ++k) {
                // Loupe pixel kLoupe / 2 shows the pointer's own point, and each step from it is 1
                // / mag picture pixels. At a magnification of 8, k = 88 would lie one picture
                // pixel right of that point.
                auto imageAt = [&](int i, Extended at) { return at + (i - kLoupe / 2) / mag; };
                // A middle right on a picture pixel's edge may show either neighbour.
                auto onEdge = [&](int i, Extended at) {
                    const Extended v = imageAt(i, at);
                    return std::fabs(v - std::round(v)) < 1e-9L;
                };
                const int px = int(std::floor(imageAt(k, p.x))), py = int(std::floor(imageAt(j, p.y)));
                // True when the loupe pixel to the left or above belongs to another picture pixel:
                // that is where the grid between enlarged pixels is drawn, so the picture's colour
                // is not expected.
                const bool gridLine = int(std::floor(imageAt(k - 1, p.x))) != px ||
                                      int(std::floor(imageAt(j - 1, p.y))) != py;
                // The neighbours at k - 1 and j - 1 are tested for edges too, since rounding there
                // could move the grid line by one pixel. The centre row and column belong to the
                // crosshair.
                if (gridLine || onEdge(k, p.x) || onEdge(j, p.y) || onEdge(k - 1, p.x) || onEdge(j - 1, p.y) ||
                    k == kLoupe / 2 || j == kLoupe / 2)
                    continue;
                ++compared;
                if (frame().at(o.x + k, o.y + j) != viewtest::patternColour(px, py)) ++wrong;
            }
        // Over 10000 of the 24336 places must really have been compared, so the exceptions above
        // cannot empty the test.
        EXPECT_GT(compared, 100 * 100);
        EXPECT_EQ(wrong, 0);
        // The crosshair through the centre, black and white in runs of two,
        // open around the point itself.
        EXPECT_EQ(frame().at(o.x + kLoupe / 2, o.y + 12), platform::kBlack);
        EXPECT_EQ(frame().at(o.x + kLoupe / 2, o.y + 14), platform::kWhite);
        EXPECT_EQ(frame().at(o.x + 12, o.y + kLoupe / 2), platform::kBlack);
        stop();
    }
}

TEST_F(ToolsTest, LoupeShowsTheOverlaysUnderItButNotTheHelpBox) {
    Window& w = startAndCapture();
    // Turns loupe pixel (k, j) back into the picture pixel under it and gives that pixel's colour
    // before any overlay.
    auto pictureUnder = [&](platform::Point pointer, int k, int j) {
        const RealPoint p = w.screenToImage(pointer.x, pointer.y);
        const Extended mag = view::loupeMagnification(w.viewport().zoom);
        return viewtest::patternColour(int(std::floor(p.x + (k - kLoupe / 2) / mag)),
                                       int(std::floor(p.y + (j - kLoupe / 2) / mag)));
    };
    // The axis being drawn ends at the pointer: in the loupe a thin
    // inverting line up to the centre, seen in the crosshair's gap.
    w.contextMenu().xAxis.mark->click();
    move(300, 700);
    press(300, 700);
    move(600, 700);
    const platform::Point o{624, 724};
    ASSERT_TRUE(loupeAt(o));
    const int c = kLoupe / 2;
    // One pixel left of the centre, on the line: the exclusive or flips all 24 colour bits, which
    // is what an inverting line does to the picture.
    EXPECT_EQ(frame().at(o.x + c - 1, o.y + c), pictureUnder({600, 700}, c - 1, c) ^ 0xFFFFFF);
    // The row below still has the plain colour, so the line is one pixel thick in the loupe and
    // not enlarged.
    EXPECT_EQ(frame().at(o.x + c - 1, o.y + c + 1), pictureUnder({600, 700}, c - 1, c + 1));
    release(600, 700);

    // Over the help box the loupe shows the picture.
    ASSERT_TRUE(w.chart().display.showHelp);
    move(20, 20);
    // With the pointer at (20, 20) the loupe starts at (44, 44), so this place is loupe pixel (30,
    // 30); in the kept view the help box covers it.
    ASSERT_NE(w.viewBitmap().at(44 + 30, 44 + 30), viewtest::patternColour(44 + 30, 44 + 30))
        << "the help box is there in the view";
    EXPECT_EQ(frame().at(44 + 30, 44 + 30), pictureUnder({20, 20}, 30, 30));
}

TEST_F(ToolsTest, ExportAndCopyGetTheViewWithoutTheLoupe) {
    Window& w = startAndCapture();
    move(500, 400);
    ASSERT_TRUE(loupeAt({524, 424}));
    key(0x43, true);  // Ctrl+C
    EXPECT_TRUE(framesEqual(desk().clipboard, w.viewBitmap()));
    EXPECT_FALSE(framesEqual(desk().clipboard, frame()));
    for (const char* name : {"with.png", "with.bmp"}) {
        desk().saveDialogAnswers = {appData.file(name)};
        w.contextMenu().exportView->click();
    }
    key(kVkM);
    ASSERT_TRUE(framesEqual(frame(), w.viewBitmap()));
    // The clipboard still holds the copy made with the loupe on, now set against a window without
    // one.
    EXPECT_TRUE(framesEqual(desk().clipboard, frame()));
    for (const char* name : {"without.png", "without.bmp"}) {
        desk().saveDialogAnswers = {appData.file(name)};
        w.contextMenu().exportView->click();
    }
    // Comparing bytes also asks that the same pixels always give the same file.
    EXPECT_EQ(iotest::readBytes(appData.file("with.png")), iotest::readBytes(appData.file("without.png")));
    EXPECT_EQ(iotest::readBytes(appData.file("with.bmp")), iotest::readBytes(appData.file("without.bmp")));
}

// The picture pixel under a paint-box pixel's middle.
bool samePoint(RealPoint a, RealPoint b) { return a.x == b.x && a.y == b.y; }

// Undoes the view's mapping for the middle of a screen pixel. At zoom 3 and offset 0, pixels 600
// to 602 give 200 and 603 gives 201. floor is needed because a plain cast would turn -0.3 into 0
// instead of -1.
int pixelUnder(Extended zoom, Extended offset, int screen) { return int(std::floor((screen + 0.5L) / zoom - offset)); }

TEST_F(ToolsTest, ArrowKeysStepOneOrTenPicturePixelsAtEveryZoom) {
    for (const Extended zoom : {1.0L, 1.2L * 1.2L, 3.0L, view::zoomUpperBound()}) {
        SCOPED_TRACE(double(zoom));
        SetUp();
        Window& w = startAndCapture();
        w.arrangeZoom(zoom);
        // A copy from before the keys: they may move the pointer but not the view, so one zoom and
        // offset serve for every step.
        const view::ViewState v = w.viewport();
        move(900, 500);
        platform::Point at{900, 500};
        const struct {
            int vk;
            bool shift;
            int dx, dy;
        } steps[] = {{kVkRight, false, 1, 0}, {kVkDown, false, 0, 1}, {kVkLeft, true, -10, 0},
                     {kVkUp, true, 0, -10}, {kVkRight, true, 10, 0}};
        for (const auto& s : steps) {
            if (s.shift)
                shiftKey(s.vk);
            else
                key(s.vk);
            const platform::Point to = pointer();
            // Steps are counted in picture pixels, whatever they take on the screen: one pixel at
            // zoom 1, three at zoom 3, and one or two at 1.44.
            EXPECT_EQ(pixelUnder(v.zoom, v.offsetX, to.x), pixelUnder(v.zoom, v.offsetX, at.x) + s.dx);
            EXPECT_EQ(pixelUnder(v.zoom, v.offsetY, to.y), pixelUnder(v.zoom, v.offsetY, at.y) + s.dy);
            EXPECT_EQ(desk().cursor, to) << "a borderless window at the monitor's corner";
            // Each step starts from the last target, so an error in rounding would carry on into
            // the next comparison.
            at = to;
        }
        EXPECT_TRUE(loupeAt({at.x + 24, at.y + 24})) << "the window saw the move";
        stop();
    }
}

TEST_F(ToolsTest, ArrowKeysStayInsideThePaintBox) {
    startAndCapture();
    move(1919, 0);
    key(kVkRight);
    // Already in the last column, the key still asks for a move, but to the same place.
    EXPECT_EQ(pointer(), (platform::Point{1919, 0}));
    shiftKey(kVkUp);
    EXPECT_EQ(pointer(), (platform::Point{1919, 0}));
    desk().cursor = {2100, 300};  // off the window, on no monitor
    key(kVkLeft);
    // The two moves are those of the keys at the corner; the third key must add none.
    EXPECT_EQ(desk().pointerMoves.size(), 2u) << "the keys leave a pointer elsewhere where it is";
}

TEST_F(ToolsTest, KeysInQuickSuccessionGoOnFromTheLastTarget) {
    startAndCapture();
    move(500, 400);
    key(kVkRight);
    // Going on from this reported place would give 501 a second time; the expected 502 counts from
    // the first key's target.
    desk().cursor = {500, 400};  // the system shows the pointer where it was: not caught up yet
    key(kVkRight);
    EXPECT_EQ(pointer(), (platform::Point{502, 400}));
    key(kVkUp);
    // This is the first key's target, older than the last one at (502, 399). It must not be taken
    // for a move of the mouse, so the next step goes to 398.
    desk().cursor = {501, 400};  // an older place the display sent back late
    key(kVkUp);
    EXPECT_EQ(pointer(), (platform::Point{502, 398}));
    move(700, 300);  // the mouse took it elsewhere
    key(kVkDown);
    EXPECT_EQ(pointer(), (platform::Point{700, 301}));
}

TEST_F(ToolsTest, AxisDrawnWithTheMouseEndsWhereTheKeysPutThePointer) {
    Window& w = startAndCapture();
    w.arrangeZoom(3);
    w.contextMenu().xAxis.mark->click();
    move(300, 700);
    press(300, 700);
    move(600, 700);
    shiftKey(kVkRight);
    key(kVkRight);
    key(kVkDown);
    const platform::Point end = pointer();
    EXPECT_EQ(w.pointerState(), PointerState::drawXAxis);
    EXPECT_TRUE(samePoint(w.xAxis().point[1].coordinates, w.screenToImage(end.x, end.y))) << "the drag followed";
    // Released exactly where the keys left the pointer, so the release itself cannot move the axis
    // end.
    release(end.x, end.y);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(samePoint(w.xAxis().point[1].coordinates, w.screenToImage(end.x, end.y)));
    // The mouse left the end above x = 600; Shift with Right adds ten picture pixels and Right one
    // more, hence the 11.
    const int startPixel = pixelUnder(3, w.viewport().offsetX, 600);
    EXPECT_EQ(int(std::floor(w.xAxis().point[1].coordinates.x)), startPixel + 11);

    // Shift held, as a move reports it, keeps the axis straight as a
    // Shift drag of the mouse does.
    w.contextMenu().yAxis.mark->click();
    move(200, 300);
    press(200, 300);
    move(200, 100);
    desk().shiftHeld = true;
    shiftKey(kVkRight);
    // The key went ten picture pixels to the right, yet the end keeps the x of the start.
    EXPECT_EQ(w.yAxis().point[1].coordinates.x, w.yAxis().point[0].coordinates.x);
}

TEST_F(ToolsTest, EnterMarksThePointUnderThePointerAsADoubleClick) {
    Window& w = startAndCapture();
    drawXAxis(100, 900, 900, 900);
    drawYAxis(100, 900, 100, 100);
    move(400, 500);
    key(kVkRight);
    key(kVkReturn);
    ASSERT_TRUE(w.chart().pointMarked);
    const platform::Point p = pointer();
    EXPECT_TRUE(samePoint(w.chart().markedPoint, w.screenToImage(p.x, p.y)));
    EXPECT_TRUE(w.chartModified());

    // Enter pressed before the arrow key's move has come in marks where the
    // system put the pointer.
    desk().pointerMovesLag = true;
    key(kVkDown);
    const platform::Point nudged = pointer();
    key(kVkReturn);
    EXPECT_TRUE(samePoint(w.chart().markedPoint, w.screenToImage(nudged.x, nudged.y)));
}

TEST(PointValueText, WithAndWithoutTheResolution) {
    CalibrationAxis x(true);
    x.axisSymbol = "X";
    x.axisUnit = "s";
    // The value is cut to four significant digits, 3.2534 to 3.253, and the resolution to two,
    // 0.005096 to 0.0051.
    EXPECT_EQ(ui::pointValueText(x, 3.2534L, std::nullopt), "X: 3.253 s");
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, the 0 would become part of \xB1.
    EXPECT_EQ(ui::pointValueText(x, 3.2534L, 0.005096L), "X: 3.253 \xC2\xB1" "0.0051 s");
    CalibrationAxis y(false);
    y.axisSymbol = "\xB5";  // micro sign in code page 1252
    // The symbol's single byte comes out as two bytes of UTF-8. Without a unit the space after the
    // number remains.
    EXPECT_EQ(ui::pointValueText(y, 42.0L, 25.0L), "\xC2\xB5: 42 \xC2\xB1" "25 ");
}

TEST_F(ToolsTest, ShowResolutionWidensEachPointTextByItsResolution) {
    Window& w = startAndCapture();
    drawXAxis(100, 900, 900, 900);
    drawYAxis(100, 900, 100, 100);
    key(kVkM);  // the live point's texts in the open
    move(400, 500);
    const RealPoint p = w.screenToImage(400, 500);
    RealPoint values;
    pointToValues(w.xAxis(), w.yAxis(), p, values);
    const RealPoint res = readingResolution(w.xAxis(), w.yAxis(), p);
    const platform::Font& font = w.chart().labelFont;
    const view::PointValuePositions at =
        view::pointValuePositions(w.imageToScreen(p), platform::textExtent(font, "X").height);

    // The opaque box behind a text ends where its extent does; its bottom
    // row is a margin below the glyphs.
    auto boxEnds = [&](platform::Point topLeft, const std::string& text) {
        const platform::Size e = platform::textExtent(font, text);
        const int y = topLeft.y + e.height - 1;
        // These two neighbours fix the right edge exactly: a longer text's box would still be
        // white at the second, a shorter one's would have ended before the first.
        return frame().at(topLeft.x + e.width - 1, y) == platform::kWhite &&
               frame().at(topLeft.x + e.width, y) != platform::kWhite;
    };
    const std::string offX = ui::pointValueText(w.xAxis(), values.x, std::nullopt);
    const std::string offY = ui::pointValueText(w.yAxis(), values.y, std::nullopt);
    EXPECT_TRUE(boxEnds(at.first, offX));
    EXPECT_TRUE(boxEnds(at.second, offY));
    // A copy, because both switches below draw the window again.
    const platform::Bitmap before = frame().clone();

    w.contextMenu().showResolution->click();
    EXPECT_TRUE(boxEnds(at.first, ui::pointValueText(w.xAxis(), values.x, res.x)));
    EXPECT_TRUE(boxEnds(at.second, ui::pointValueText(w.yAxis(), values.y, res.y)));
    w.contextMenu().showResolution->click();
    EXPECT_TRUE(framesEqual(frame(), before)) << "off again: the texts as they always were";
}

TEST_F(ToolsTest, ChoicesComeBackAfterARestartBesideOtherKeys) {
    EXPECT_EQ(ui::settingsFilePath(), appData.path().string() + "\\Velmora\\Settings.ini");
    {
        Window& w = start();
        // Written while the program runs, so the choices must be merged into the file as it is
        // now, not as it was at the start.
        writeSettings("[Velmora]\r\nHotkey=Ctrl+F9\r\n");  // written by another part meanwhile
        w.contextMenu().magnifier->click();
        w.contextMenu().showResolution->click();
        w.contextMenu().snapToStrokes->click();
        // The window reference above ends with the program, hence the block around it and a new
        // one after the restart.
        stop();
    }
    EXPECT_EQ(settingsText(),
              "[Velmora]\r\nHotkey=Ctrl+F9\r\nMagnifier=0\r\nShowResolution=1\r\nSnapToStrokes=1\r\n");
    Window& w = start();
    EXPECT_FALSE(w.contextMenu().magnifier->checked);
    EXPECT_TRUE(w.contextMenu().showResolution->checked);
    EXPECT_TRUE(w.contextMenu().snapToStrokes->checked);
    // Only the Magnifier line changes, and it keeps its place in the file.
    key(kVkM);
    EXPECT_EQ(settingsText(),
              "[Velmora]\r\nHotkey=Ctrl+F9\r\nMagnifier=1\r\nShowResolution=1\r\nSnapToStrokes=1\r\n");
}

// One line the reader cannot take costs that line only: the hotkey still
// counts, and a toggle changes its own key and keeps every other line.
TEST_F(ToolsTest, AnOddLineInTheSettingsLosesNothing) {
    // No section heading, a line without an equals sign, and a comment with a byte that is not
    // valid UTF-8, set between two good settings.
    const std::string odd = "Hotkey=Ctrl+Alt+F9\r\nsomething odd\r\n; caf\xE9\r\nSnapToStrokes=1\r\n";
    writeSettings(odd);
    Window& w = start();
    EXPECT_EQ(desk().images.registeredHotkey, platform::parseHotkey("Ctrl+Alt+F9"));
    EXPECT_TRUE(w.contextMenu().snapToStrokes->checked);
    w.contextMenu().magnifier->click();
    // One toggle writes all three choices: SnapToStrokes already stands in the file and stays put,
    // the other two are added at the end.
    EXPECT_EQ(settingsText(), odd + "Magnifier=0\r\nShowResolution=0\r\n");
}

TEST_F(ToolsTest, DamagedOrStrangeSettingsGiveTheDefaultsSilently) {
    // The length 12 keeps the zero byte after the eleven characters of the second text. Without it
    // the string would be a valid Magnifier=0 and switch the loupe off.
    for (const std::string& text : {std::string("Magnifier 0\nnot a setting\n"), std::string("Magnifier=0\0", 12),
                                   std::string("Magnifier=off\nShowResolution=yes\n")}) {
        SetUp();
        writeSettings(text);
        Window& w = start();
        // Each text seems to switch the magnifier off, so finding it on shows that the line was
        // not taken.
        EXPECT_TRUE(w.contextMenu().magnifier->checked);
        EXPECT_FALSE(w.contextMenu().showResolution->checked);
        EXPECT_FALSE(w.contextMenu().snapToStrokes->checked);
        EXPECT_TRUE(desk().errorMessages.empty() && desk().standardErrors.empty());
        stop();
    }
}

}  // namespace
