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

class KeptRedrawTest : public AppTest {
public:  // for the event sequences below
    using AppTest::desk;
    using AppTest::form;
    using AppTest::key;
    using AppTest::move;
    using AppTest::press;
    using AppTest::release;

protected:
    void SetUp() override {
        AppTest::SetUp();
        desk().monitors = {{0, 0, 640, 400}};
    }

    // A captured screen with both axes along the chart's edges and a
    // marked point; the pointer somewhere in the middle.
    TForm1& calibrated() {
        TForm1& f = startAndCapture();
        drawXAxis(60, 340, 580, 340);
        drawYAxis(60, 340, 60, 40);
        move(300, 200);
        f.onDoubleClick();
        return f;
    }

    // The first pixel where a and b differ, or "" when they are equal.
    static std::string firstDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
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
        TForm1& f = form();
        f.redrawView();
        const platform::Bitmap shown = frame().clone(), back = f.viewBitmap.clone();
        f.keptView.forget();
        f.onPaint();
        EXPECT_EQ(firstDifference(shown, frame()), "") << "window, " << when;
        EXPECT_EQ(firstDifference(back, f.viewBitmap), "") << "back buffer, " << when;
    }
};

TEST_F(KeptRedrawTest, EverySequenceOfEventsShowsWhatAFullRedrawShows) {
    struct Sequence {
        const char* name;
        std::function<void(KeptRedrawTest&, TForm1&)> events;
    };
    const std::vector<Sequence> sequences = {
        {"pointer across a label and the marked point",
         [](KeptRedrawTest& t, TForm1& f) {
             const TRect label = f.xAxis.textBounds[1];
             for (int x = label.Left - 30; x < label.Right + 30; x += 3) t.move(x, (label.Top + label.Bottom) / 2);
             for (int x = 280; x <= 320; ++x) t.move(x, 200);
             t.move(300, 200);
         }},
        {"axis drag with auto-scroll",
         [](KeptRedrawTest& t, TForm1&) {
             t.form().Mark1->click();
             t.move(100, 300);
             t.press(100, 300);
             for (int x = 110; x < 640; x += 37) t.move(x, 300 + x % 5);
             for (int i = 0; i < 3; ++i) headless::fireTimers(50);
             t.move(630, 310);
             headless::fireTimers(50);
             t.release(630, 310);
         }},
        {"crop drag",
         [](KeptRedrawTest& t, TForm1& f) {
             f.Cropchart1->click();
             t.move(40, 30);
             t.press(40, 30);
             for (int i = 1; i < 12; ++i) t.move(40 + 45 * i, 30 + 29 * i);
             t.move(20, 10);  // back over the start, the other way round
             t.move(600, 380);
             t.release(600, 380);
             t.move(300, 200);
         }},
        {"option switches",
         [](KeptRedrawTest& t, TForm1& f) {
             for (platform::MenuItem* item :
                  {f.Transparentbackground1, f.Showaxes1, f.Showhelp1, f.Liveview1, f.Liveview1, f.Showhelp1,
                   f.Showaxes1, f.Transparentbackground1}) {
                 item->click();
                 t.move(200 + f.cursorX % 7, 150);
             }
             f.Logaxis1->click();
             t.move(250, 160);
         }},
        {"zoom in the middle of a drag",
         [](KeptRedrawTest& t, TForm1& f) {
             f.Mark2->click();
             t.move(500, 350);
             t.press(500, 350);
             t.move(505, 200);
             f.onMouseWheel(120);
             t.move(507, 150);
             t.key(0xBD);  // minus
             t.key(0xBD);
             t.move(510, 100);
             t.release(510, 100);
             t.move(320, 220);
         }},
        {"pan with the right button",
         [](KeptRedrawTest& t, TForm1&) {
             t.move(300, 200);
             t.press(300, 200, false, platform::MouseButton::Right);
             for (int i = 1; i < 10; ++i) t.move(300 + 7 * i, 200 - 3 * i);
             t.release(363, 173, false, platform::MouseButton::Right);
             t.move(330, 190);
         }},
        {"window resize",
         [](KeptRedrawTest& t, TForm1& f) {
             f.Fullscreenwindowed1->click();  // windowed
             t.move(100, 100);
             f.window->setBounds({50, 40, 420, 300});
             f.onPaint();
             t.move(120, 90);
             f.window->setBounds({50, 40, 500, 260});
             t.move(130, 95);
         }},
        {"value edit",
         [](KeptRedrawTest& t, TForm1& f) {
             const TRect label = f.yAxis.textBounds[1];
             const int x = (label.Left + label.Right) / 2, y = (label.Top + label.Bottom) / 2;
             t.desk().valueEditorAnswers = {std::string("12345.6")};
             t.move(x, y);
             t.press(x, y);
             t.release(x, y);
             t.move(x + 40, y + 40);
         }},
    };
    for (const Sequence& s : sequences) {
        SetUp();
        TForm1& f = calibrated();
        expectAsFullRedraw(std::string(s.name) + ", before");
        s.events(*this, f);
        expectAsFullRedraw(s.name);
        TearDown();
    }
}

TEST_F(KeptRedrawTest, PointerMoveMendsAndPresentsOnlyASmallPart) {
    TForm1& f = calibrated();
    move(200, 150);
    const long long before = desk().window.presentedPixels;
    move(203, 152);
    const long long shown = desk().window.presentedPixels - before;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 640 * 400 / 20) << "the live point's cross and texts, old and new";
    f.onPaint();
    EXPECT_EQ(desk().window.presentedPixels - before - shown, 640 * 400) << "a paint shows everything";
}

// Thousands of events drawn at random from what a user does, checked every
// hundred against a full redraw. The seed is fixed, so a failure repeats.
TEST_F(KeptRedrawTest, RandomEventsShowWhatAFullRedrawShows) {
    TForm1& f = calibrated();
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int x = 300, y = 200;
    bool leftDown = false, rightDown = false;
    for (int step = 1; step <= 3000; ++step) {
        const int what = pick(100);
        if (what < 55) {  // pointer moves, mostly small
            if (pick(10) == 0) {
                x = pick(660) - 10;
                y = pick(420) - 10;
            } else {
                x += pick(21) - 10;
                y += pick(21) - 10;
            }
            move(x, y, pick(8) == 0);
        } else if (what < 63) {
            if (leftDown) release(x, y); else press(x, y, pick(6) == 0);
            leftDown = !leftDown;
        } else if (what < 66) {
            if (rightDown) release(x, y, false, platform::MouseButton::Right);
            else press(x, y, false, platform::MouseButton::Right);
            rightDown = !rightDown;
        } else if (what < 69) {
            f.onDoubleClick();
        } else if (what < 74) {
            f.onMouseWheel(pick(2) ? 120 : -120);
        } else if (what < 78) {
            headless::fireTimers(50);
        } else if (what < 81) {
            f.Mark1->click();
        } else if (what < 84) {
            f.Mark2->click();
        } else if (what < 86) {
            f.Cropchart1->click();
        } else if (what < 95) {
            platform::MenuItem* options[] = {f.Showhelp1, f.Showaxes1, f.Transparentbackground1, f.Liveview1,
                                             f.Logaxis1, f.Logaxis2};
            options[pick(6)]->click();
        } else if (what < 97) {
            key(pick(2) ? 0x6B : 0x6D);
        } else {
            f.onPaint();
        }
        if (step % 100 == 0) expectAsFullRedraw("after step " + std::to_string(step));
        if (HasFailure()) break;
    }
}

}  // namespace
