// Start-up, the single-instance hand-off, the tray and the end of the program.
#include "support/AppHarness.h"

#include "app/Application.h"
#include "io/Handoff.h"
#include "platform/Strings.h"
#include "ui/AboutSplash.h"

namespace {

using io::handoffPayload;

// Tests that need a living window call start() or startAndCapture(). Those about the hand-off and
// the exit code call runVelmora(), which returns the program's result.
class StartupTest : public AppTest {};

TEST_F(StartupTest, StartsHiddenWithTrayMenuAndSplash) {
    Window& w = start();
    // The same class name is the key under which the tests below enter another running instance,
    // so the two must stay equal.
    EXPECT_EQ(desk().window.className, "VelmoraMainWindow_Created");
    EXPECT_EQ(desk().window.caption, "Velmora");
    EXPECT_FALSE(desk().window.visible);
    std::vector<std::string> tray;
    for (const auto& item : w.trayMenu().root.items) tray.push_back(item->caption);
    EXPECT_EQ(tray, (std::vector<std::string>{"&Capture", "&Load chart", "Load recent chart", "&About", "&Exit", "-"}));
    EXPECT_EQ(desk().aboutShown, 1);
    EXPECT_TRUE(desk().aboutVisible);
    // Fires the splash's 3000 ms timer, which has to close the box and also stop itself.
    headless::fireTimers(3000);
    EXPECT_FALSE(desk().aboutVisible);
    EXPECT_FALSE(w.about().splashTimerRunning());
}

TEST_F(StartupTest, SplashTimerAlsoClosesTheBoxOpenedFromTheMenu) {
    Window& w = start();
    bool closedInside = false;
    // The callback runs while the box is open. The result is recorded in there, because after the
    // click returns it could no longer be told what had closed the box.
    desk().onAboutModal = [&] {
        headless::fireTimers(3000);
        closedInside = !desk().aboutVisible;
    };
    w.trayMenu().about->click();
    EXPECT_TRUE(closedInside);
    desk().onAboutModal = [&] {
        headless::fireTimers(3000);
        closedInside = !desk().aboutVisible;
    };
    w.contextMenu().about->click();  // later the timer is off and the box stays
    EXPECT_FALSE(closedInside);
}

TEST_F(StartupTest, RegistrationSwitchOnlyRegisters) {
    desk().arguments = {"-updateRegister"};
    // Another instance is entered so that the empty copyDataSent below proves something: the
    // switch is dealt with before any hand-off.
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    EXPECT_EQ(runVelmora(), 0);
    EXPECT_EQ(desk().registryWrites.size(), 4u);
    EXPECT_TRUE(desk().copyDataSent.empty());
    EXPECT_FALSE(desk().window.exists);
    EXPECT_TRUE(desk().window.className.empty());
}

TEST_F(StartupTest, SecondStartHandsOverOnlyTheFirstArgument) {
    // 77 is an arbitrary window handle; it comes back as the target of the message.
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    desk().arguments = {"C:\\charts\\a.chart", "C:\\b.chart"};
    EXPECT_EQ(runVelmora(), 0);
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    EXPECT_EQ(desk().copyDataSent[0].first, 77u);
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload("C:\\charts\\a.chart"));
    EXPECT_TRUE(desk().window.className.empty()) << "no window of its own";

    desk().copyDataSent.clear();
    // Without arguments there is nothing to pass on, yet the second start still ends with 0 beside
    // the running instance.
    desk().arguments.clear();
    EXPECT_EQ(runVelmora(), 0);
    EXPECT_TRUE(desk().copyDataSent.empty());
}

TEST_F(StartupTest, SwitchInOtherCaseIsAFilePath) {
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    // Differs from the switch in the capital U alone. The comparison minds case, so the text is
    // handed over like a path and nothing is registered.
    desk().arguments = {"-UpdateRegister"};
    runVelmora();
    EXPECT_TRUE(desk().registryWrites.empty());
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload("-UpdateRegister"));
}

TEST_F(StartupTest, HandoffReachesTheLoader) {
    start();
    struct Case {
        uint32_t cbData;
        std::string path;
    };
    const std::string ten = "C:\\x\\y.cha";
    const auto bytes = handoffPayload(ten);
    // 22 bytes hold the ten characters and a terminator at two bytes each. Lengths 0 and 1 are too
    // short for a single character and give an empty path.
    for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{22, ten}}) {
        desk().standardErrors.clear();
        // The buffer is the same full payload in every case, so the path must be cut by cbData and
        // not by what lies in memory.
        mainWindow->onCopyData(bytes.data(), c.cbData);
        ASSERT_EQ(desk().standardErrors.size(), 1u) << "the loader reports the missing file";
        const std::string& message = desk().standardErrors[0];
        EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
        if (!c.path.empty()) {
            EXPECT_NE(message.find("y.cha"), std::string::npos) << message;
        }
    }
}

TEST_F(StartupTest, EscapeAndCloseHideButExitEnds) {
    Window& w = startAndCapture();
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_TRUE(desk().questions.empty());
    // Shows the window again, so that the close box is tried on a visible one.
    w.captureScreen();
    w.nativeWindow().close();  // the close box
    EXPECT_FALSE(desk().window.visible);
    EXPECT_FALSE(desk().window.destroyed);
    w.captureScreen();
    makeUnsavedChange();
    w.trayMenu().exit->click();
    EXPECT_TRUE(desk().questions.empty()) << "no question on the way out";
    EXPECT_TRUE(desk().window.destroyed);
}

TEST_F(StartupTest, HideWithChangesAsks) {
    Window& w = startAndCapture();
    saveAs("c.chart");
    w.arrangeChart().xAxis.defineAxis();
    w.arrangeChart().pointMarked = true;
    makeUnsavedChange();
    // No answer is queued, which counts as No: the window stays and the axis is kept.
    key(0x1B);  // No
    EXPECT_TRUE(desk().window.visible);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes and hide chart?"});
    desk().answers = {true};
    // A crop is begun before the second Escape, to show that hiding with Yes also ends a pending
    // pointer action.
    w.contextMenu().cropChart->click();
    ASSERT_EQ(w.pointerState(), PointerState::cropStart);
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    // After Yes the chart is back at its start: axis, marked point, file name and modified flag
    // are all cleared.
    EXPECT_FALSE(w.xAxis().axisDefined);
    EXPECT_FALSE(w.chart().pointMarked);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_FALSE(w.chartModified());
}

TEST_F(StartupTest, HideWithoutChangesKeepsEverything) {
    Window& w = startAndCapture();
    // Changed before saving, so the file covers both settings and the chart counts as unmodified.
    w.arrangeChart().xAxis.defineAxis();
    w.arrangeChart().pointMarked = true;
    const std::string path = saveAs("c.chart");
    // If this failed, Escape would ask its question and the checks below would test another path.
    ASSERT_FALSE(w.chartModified());
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(w.chart().pointMarked);
    EXPECT_EQ(w.chartFileName(), path);
}

}  // namespace
