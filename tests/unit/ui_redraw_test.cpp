// The kept view after any events: what the window shows, and the back
// buffer, equal pixel for pixel a full redraw from the model, whatever
// parts the redraws mended and presented.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "view/Viewport.h"

namespace {

// Drives the main window with scripted and random input and compares the picture mended piece by
// piece with one drawn from scratch. The fixture helpers are made public because the lambdas in
// the sequence table call them through a base class reference, which protected access would
// refuse. Both event tests start from calibrated() and end in expectAsFullRedraw(), which copies
// what is shown, drops the kept view, paints and compares. The pointer move test counts presented
// pixels instead, since a window that redrew everything each time would also pass the comparisons.
class KeptRedrawTest : public AppTest {
public:  // for the event sequences below
    using AppTest::desk;
    using AppTest::window;
    using AppTest::key;
    using AppTest::paint;
    using AppTest::wheel;
    using AppTest::move;
    using AppTest::press;
    using AppTest::release;

protected:
    // The one monitor of 640 by 400 fixes the geometry: the coordinates in the sequences and the
    // pixel budgets further down are worked out for this size.
    void SetUp() override {
        AppTest::SetUp();
        desk().monitors = {platform::Rect::withSize(0, 0, 640, 400)};
    }

    // A captured screen with both axes along the chart's edges and a
    // marked point; the pointer somewhere in the middle.
    Window& calibrated() {
        Window& f = startAndCapture();
        // Both axes start at (60, 340); x runs 520 pixels to the right and y 300 pixels up.
        drawXAxis(60, 340, 580, 340);
        drawYAxis(60, 340, 60, 40);
        // The double click takes no place of its own, so this move decides that the marked point
        // lies at (300, 200), where later sweeps cross it.
        move(300, 200);
        doubleClick();
        return f;
    }

    // The first pixel where a and b differ, or "" when they are equal.
    static std::string firstDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
        // Returning here on a size mismatch lets the loops below index both bitmaps with the
        // bounds of a.
        if (a.width() != b.width() || a.height() != b.height())
            return std::to_string(a.width()) + "x" + std::to_string(a.height()) + " against " +
                   std::to_string(b.width()) + "x" + std::to_string(b.height());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.at(x, y) != b.at(x, y)) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }

    // Some events show nothing new by design (a move while an axis is
    // marked), so the model may be ahead of the view: one ordinary redraw
    // from the kept view first, then a full one forced, which then stays
    // shown; the window and the back buffer must not change.
    void expectAsFullRedraw(const std::string& when) {
        Window& f = *window;
        f.redrawView();
        // Copies are needed because the forced redraw draws both pictures again; without them the
        // comparison could read the new pixels twice.
        const platform::Bitmap shown = frame().clone(), back = f.viewBitmap().clone();
        // This has to come before the paint, which could otherwise show the kept picture again and
        // prove nothing.
        f.forgetKeptView();
        paint();
        // Both pictures are checked even if the first differs: the window also carries the loupe,
        // the back buffer does not.
        EXPECT_EQ(firstDifference(shown, frame()), "") << "window, " << when;
        EXPECT_EQ(firstDifference(back, f.viewBitmap()), "") << "back buffer, " << when;
    }
};

TEST_F(KeptRedrawTest, EverySequenceOfEventsShowsWhatAFullRedrawShows) {
    struct Sequence {
        const char* name;
        std::function<void(KeptRedrawTest&, Window&)> events;
    };
    const std::vector<Sequence> sequences = {
        {"pointer across a label and the marked point",
         [](KeptRedrawTest& t, Window& f) {
             const platform::Rect label = f.labelArea(ui::Axis::x, 1);
             // Starts 30 pixels left of the label and goes on to 30 pixels past it, at its middle
             // height, so the pointer enters, crosses and leaves it.
             for (int x = label.left - 30; x < label.right + 30; x += 3) t.move(x, (label.top + label.bottom) / 2);
             for (int x = 280; x <= 320; ++x) t.move(x, 200);
             t.move(300, 200);
         }},
        {"axis drag with auto-scroll",
         [](KeptRedrawTest& t, Window&) {
             t.window->contextMenu().xAxis.mark->click();
             t.move(100, 300);
             t.press(100, 300);
             // Fifteen moves from x = 110 to 628, the height changing with x % 5 between 300 and
             // 304; the last one is 12 pixels from the monitor's right edge.
             for (int x = 110; x < 640; x += 37) t.move(x, 300 + x % 5);
             // The pointer rests here, so whatever these ticks change must reach the window
             // without a move event.
             for (int i = 0; i < 3; ++i) headless::fireTimers(50);
             t.move(630, 310);
             headless::fireTimers(50);
             t.release(630, 310);
         }},
        {"crop drag",
         [](KeptRedrawTest& t, Window& f) {
             f.contextMenu().cropChart->click();
             t.move(40, 30);
             t.press(40, 30);
             // The last step, i = 11, is at (535, 349), so the jump that follows turns the
             // rectangle over in one move.
             for (int i = 1; i < 12; ++i) t.move(40 + 45 * i, 30 + 29 * i);
             t.move(20, 10);  // back over the start, the other way round
             t.move(600, 380);
             t.release(600, 380);
             t.move(300, 200);
         }},
        {"option switches",
         [](KeptRedrawTest& t, Window& f) {
             // The list reads the same in both directions: each option is switched twice and ends
             // as it began, with several of them changed at once in between.
             for (platform::MenuItem* item :
                  {f.contextMenu().transparentValues, f.contextMenu().showAxes, f.contextMenu().showHelp, f.contextMenu().liveView, f.contextMenu().liveView, f.contextMenu().showHelp,
                   f.contextMenu().showAxes, f.contextMenu().transparentValues}) {
                 item->click();
                 // Taking x from the cursor gives a new place after each click: from 300 the moves
                 // go to 206, 203, 200, 204 and so on.
                 t.move(200 + f.cursor().x % 7, 150);
             }
             f.contextMenu().xAxis.logScale->click();
             t.move(250, 160);
         }},
        {"zoom in the middle of a drag",
         [](KeptRedrawTest& t, Window& f) {
             f.contextMenu().yAxis.mark->click();
             t.move(500, 350);
             t.press(500, 350);
             t.move(505, 200);
             // The button is still down, so the half-drawn axis must be drawn again at each new
             // scale, with nothing left over from the old one.
             t.wheel(120);
             t.move(507, 150);
             t.key(0xBD);  // minus
             t.key(0xBD);
             t.move(510, 100);
             t.release(510, 100);
             t.move(320, 220);
         }},
        {"pan with the right button",
         [](KeptRedrawTest& t, Window&) {
             t.move(300, 200);
             t.press(300, 200, false, platform::MouseButton::Right);
             // The last step, i = 9, ends at (363, 173), exactly where the button is let go.
             for (int i = 1; i < 10; ++i) t.move(300 + 7 * i, 200 - 3 * i);
             t.release(363, 173, false, platform::MouseButton::Right);
             t.move(330, 190);
         }},
        {"window resize",
         [](KeptRedrawTest& t, Window& f) {
             f.contextMenu().fullScreen->click();  // windowed
             t.move(100, 100);
             f.nativeWindow().setBounds(platform::Rect::withSize(50, 40, 420, 300));
             t.paint();
             t.move(120, 90);
             // Wider but lower than the size before, and with no paint() call ahead of the next
             // move, so that move meets a view of changed size.
             f.nativeWindow().setBounds(platform::Rect::withSize(50, 40, 500, 260));
             t.move(130, 95);
         }},
        {"points added, dragged and deleted",
         [](KeptRedrawTest& t, Window& f) {
             t.desk().controlHeld = true;
             // The places run from (150, 180) to (350, 225); the one for i = 1, (190, 189), is
             // grabbed again below and dragged to (225, 210).
             for (int i = 0; i < 6; ++i) {
                 t.move(150 + 40 * i, 180 + 9 * i);
                 t.press(150 + 40 * i, 180 + 9 * i);
                 t.release(150 + 40 * i, 180 + 9 * i);
             }
             t.move(190, 189);
             t.press(190, 189);
             for (int i = 1; i < 8; ++i) t.move(190 + 5 * i, 189 + 3 * i);
             t.release(225, 210);
             t.desk().controlHeld = false;
             t.key(0x2E);  // Delete: the selected point goes
             f.contextMenu().points.showPoints->click();
             t.move(310, 205);
             f.contextMenu().points.showPoints->click();
             t.move(300, 200);
             // A marker over the marked point's cross, taken back and given again.
             t.desk().controlHeld = true;
             // Two pixels right of and one below the marked point at (300, 200), so marker and
             // cross overlap and taking one away must bring back the other.
             t.press(302, 201);
             t.release(302, 201);
             t.desk().controlHeld = false;
             t.move(296, 204);
             t.key(0x5A, true);  // Ctrl+Z
             t.move(298, 202);
             t.key(0x59, true);  // Ctrl+Y
             t.move(300, 200);
         }},
        {"value edit",
         [](KeptRedrawTest& t, Window& f) {
             const platform::Rect label = f.labelArea(ui::Axis::y, 1);
             const int x = (label.left + label.right) / 2, y = (label.top + label.bottom) / 2;
             // The answer is put ready before the press and release, because the click on the
             // label asks for it.
             t.desk().valueEditorAnswers = {std::string("12345.6")};
             t.move(x, y);
             t.press(x, y);
             t.release(x, y);
             t.move(x + 40, y + 40);
         }},
    };
    for (const Sequence& s : sequences) {
        // This pair comes on top of the SetUp and TearDown googletest runs itself, so the fixture
        // must bear two of each in a row.
        SetUp();
        Window& f = calibrated();
        // Checking before the events tells a wrong starting picture from one the sequence caused.
        expectAsFullRedraw(std::string(s.name) + ", before");
        s.events(*this, f);
        expectAsFullRedraw(s.name);
        TearDown();
    }
}

TEST_F(KeptRedrawTest, PointerMoveMendsAndPresentsOnlyASmallPart) {
    Window& f = calibrated();
    move(200, 150);
    long long before = desk().window.presentedPixels;
    move(203, 152);
    const long long withLoupe = desk().window.presentedPixels - before;
    const long long loupes = 2LL * 160 * 160;  // where it was and where it is
    // The two loupe squares are only 3 by 2 pixels apart and overlap almost wholly, yet each is
    // expected to count in full: 2 * 25600 = 51200 pixels.
    EXPECT_GT(withLoupe, loupes);
    // The allowance beside the loupes is a twentieth of the window, 12800 of 256000 pixels.
    EXPECT_LT(withLoupe, loupes + 640 * 400 / 20);

    f.contextMenu().magnifier->click();
    // This move comes before the counter is read, so clearing away the loupe just switched off is
    // not counted.
    move(200, 150);
    before = desk().window.presentedPixels;
    move(203, 152);
    const long long shown = desk().window.presentedPixels - before;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 640 * 400 / 20) << "the live point's cross and texts, old and new";
    paint();
    // The counter only grows, so the part the move presented is taken off to leave the paint's own
    // 256000 pixels.
    EXPECT_EQ(desk().window.presentedPixels - before - shown, 640 * 400) << "a paint shows everything";
}

// Thousands of events drawn at random from what a user does, checked every
// hundred against a full redraw. The seed is fixed, so a failure repeats.
TEST_F(KeptRedrawTest, RandomEventsShowWhatAFullRedrawShows) {
    Window& f = calibrated();
    std::mt19937 random(20240611);
    // Gives 0 to n - 1. The standard fixes the numbers mt19937 yields but not those of its
    // distributions, so the remainder keeps the run the same with every library.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int x = 300, y = 200;
    bool leftDown = false, rightDown = false;
    for (int step = 1; step <= 3000; ++step) {
        // One draw from 0 to 99 picks the event, so the width of a band is its percentage: 0 to 54
        // are moves, 55 to 62 the left button, and 97 to 99 a paint.
        const int what = pick(100);
        if (what < 55) {  // pointer moves, mostly small
            if (pick(10) == 0) {
                // x runs from -10 to 649 and y from -10 to 409, so some jumps land up to ten
                // pixels outside the window.
                x = pick(660) - 10;
                y = pick(420) - 10;
            } else {
                x += pick(21) - 10;
                y += pick(21) - 10;
            }
            move(x, y, pick(8) == 0);
        } else if (what < 63) {
            // The flag makes presses and releases alternate; other events may fall between them
            // and so happen in the middle of a drag.
            if (leftDown) release(x, y); else press(x, y, pick(6) == 0);
            leftDown = !leftDown;
        } else if (what < 66) {
            if (rightDown) release(x, y, false, platform::MouseButton::Right);
            else press(x, y, false, platform::MouseButton::Right);
            rightDown = !rightDown;
        } else if (what < 69) {
            doubleClick();
        } else if (what < 74) {
            wheel(pick(2) ? 120 : -120);
        } else if (what < 78) {
            headless::fireTimers(50);
        } else if (what < 81) {
            f.contextMenu().xAxis.mark->click();
        } else if (what < 84) {
            f.contextMenu().yAxis.mark->click();
        } else if (what < 86) {
            f.contextMenu().cropChart->click();
        } else if (what < 95) {
            // The magnifier is not among these, so no step here switches the loupe. The bound in
            // pick(6) must match the length of the array.
            platform::MenuItem* options[] = {f.contextMenu().showHelp, f.contextMenu().showAxes, f.contextMenu().transparentValues, f.contextMenu().liveView,
                                             f.contextMenu().xAxis.logScale, f.contextMenu().yAxis.logScale};
            options[pick(6)]->click();
        } else if (what < 97) {
            key(pick(2) ? 0x6B : 0x6D);
        } else {
            paint();
        }
        // Each check also renews the kept view, so a wrong part has at most a hundred events in
        // which to be painted over unseen.
        if (step % 100 == 0) expectAsFullRedraw("after step " + std::to_string(step));
        // EXPECT does not stop the test, so this ends it at the first bad check; the cause lies in
        // the hundred steps before the one named.
        if (HasFailure()) break;
    }
}

}  // namespace
