// Start-up, the single-instance hand-off, the tray and the end of the program.
#include "support/AppHarness.h"

#include <filesystem>

#include "app/Application.h"
#include "io/ChartFile.h"
#include "io/Handoff.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "ui/AboutSplash.h"

namespace {

using io::handoffPayload;

// Runs starting, handing over, hiding and leaving against a headless desktop in place of the real
// one. A test first puts into desk() what the system would supply, such as arguments, other
// instances and answers to questions. It then calls start() for a window to work with, or
// runVelmora() for a run that returns an exit code, and reads from desk() what the program did.
// Where a test expects a question and has queued no answer, the question counts as No.
class StartupTest : public AppTest {};

TEST_F(StartupTest, StartsHiddenWithTrayMenuAndSplash) {
    Window& w = start();
    EXPECT_EQ(desk().window.className, "VelmoraMainWindow_Created");
    EXPECT_EQ(desk().window.caption, "Velmora");
    EXPECT_FALSE(desk().window.visible);
    std::vector<std::string> tray;
    for (const auto& item : w.trayMenu().root.items) tray.push_back(item->caption);
    // The picture and desktop items join the menu's own, which keep their order.
    EXPECT_EQ(tray, (std::vector<std::string>{"&Capture	Ctrl+Alt+Shift+V", "&Load chart", "Open &image...",
                                              "Load recent chart", "Start with Windows", "Settings...", "&About",
                                              "&Exit", "-", "Paste image"}));
    EXPECT_EQ(desk().aboutShown, 1);
    EXPECT_TRUE(desk().aboutVisible);
    // The harness fires the timers itself, so the test does not wait three seconds.
    headless::fireTimers(3000);
    EXPECT_FALSE(desk().aboutVisible);
    EXPECT_FALSE(w.about().splashTimerRunning());
}

TEST_F(StartupTest, SplashTimerAlsoClosesTheBoxOpenedFromTheMenu) {
    Window& w = start();
    // Set inside the hook because the box is modal: the hook runs while it is open, and after
    // click() returns the box is gone in either case.
    bool closedInside = false;
    desk().onAboutModal = [&] {
        headless::fireTimers(3000);
        closedInside = !desk().aboutVisible;
    };
    // No timer has fired since start(), so the one for the splash is still pending and its tick
    // closes this box too.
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
    // Another instance is running, so the empty copyDataSent below shows that the switch is dealt
    // with before any hand-off.
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    EXPECT_EQ(runVelmora(), 0);
    EXPECT_EQ(desk().registryWrites.size(), 4u);
    EXPECT_TRUE(desk().copyDataSent.empty());
    EXPECT_FALSE(desk().window.exists);
    EXPECT_TRUE(desk().window.className.empty());
}

TEST_F(StartupTest, SecondStartHandsOverOnlyTheFirstArgument) {
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    desk().arguments = {"C:\\charts\\a.chart", "C:\\b.chart"};
    EXPECT_EQ(runVelmora(), 0);
    // ASSERT rather than EXPECT, because the next lines index the first element.
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    EXPECT_EQ(desk().copyDataSent[0].first, 77u);
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload("C:\\charts\\a.chart"));
    EXPECT_TRUE(desk().window.className.empty()) << "no window of its own";

    desk().copyDataSent.clear();
    // With no argument there is nothing to hand over, yet the second start still ends with 0.
    desk().arguments.clear();
    EXPECT_EQ(runVelmora(), 0);
    EXPECT_TRUE(desk().copyDataSent.empty());
}

TEST_F(StartupTest, SwitchInOtherCaseIsAFilePath) {
    desk().otherInstances["VelmoraMainWindow_Created"] = 77;
    desk().arguments = {"-UpdateRegister"};
    runVelmora();
    EXPECT_TRUE(desk().registryWrites.empty());
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    // The switch is compared with its exact case, so this text is made a full path like any file
    // name; the receiving instance may have another current folder.
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload(platform::fullPath("-UpdateRegister")));
}

// The process's current folder for the length of a test, as when started
// from a shell in that folder.
class CurrentFolder {
public:
    // The old folder is stored before the body changes it. If the change throws, the destructor
    // does not run, and none is needed as the folder is still the old one.
    explicit CurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(before_); }
    // A copy would put the old folder back at the end of its own life, while the first object
    // still counts on the new one.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path before_;
};

bool samePath(const std::string& a, const std::filesystem::path& b) {
    return std::filesystem::path(a).lexically_normal() == b.lexically_normal();
}

TEST_F(StartupTest, ARelativePathIsTakenFromTheFolderTheProgramStartsIn) {
    iotest::TempFolder here;
    // An empty but valid chart, so that the first start further down can load it without an error
    // message.
    io::writeChartFile(here.file("rel.chart"), io::ChartDocument{});
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by then, and Windows does not remove one that is a process's current folder.
    CurrentFolder cd(here.path());
    desk().arguments = {"rel.chart"};

    desk().otherInstances["VelmoraMainWindow_Created"] = 77;  // a second start hands it over
    runVelmora();
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    const std::vector<uint8_t>& sent = desk().copyDataSent[0].second;
    // The path is decoded from the payload instead of comparing bytes, so a different spelling of
    // the same path still passes.
    EXPECT_TRUE(samePath(io::pathFromCopyData(sent.data(), uint32_t(sent.size())), here.path() / "rel.chart"));

    desk().otherInstances.clear();  // a first start loads it
    Window& f = start();
    EXPECT_TRUE(desk().standardErrors.empty());
    EXPECT_TRUE(samePath(f.chartFileName(), here.path() / "rel.chart")) << f.chartFileName();
    // The recent list must hold the full path as well, since a relative one would mean another
    // file after a start from elsewhere.
    EXPECT_EQ(f.recentFiles().files().front(), f.chartFileName());
}

TEST_F(StartupTest, HandoffReachesTheLoader) {
    start();
    struct Case {
        uint32_t cbData;
        std::string path;
    };
    // Ten characters and a closing zero at two bytes each make the 22 of the last case; sizes 0
    // and 1 do not hold even one character.
    const std::string ten = "C:\\x\\y.cha";
    const auto bytes = handoffPayload(ten);
    for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{22, ten}}) {
        desk().standardErrors.clear();
        // The buffer is the same each time and only the stated size changes, so the size alone
        // must decide how much is read.
        mainWindow->onCopyData(bytes.data(), c.cbData);
        ASSERT_EQ(desk().standardErrors.size(), 1u) << "the loader reports the missing file";
        const std::string& message = desk().standardErrors[0];
        // rfind with position 0 can match only at the start, so this tests for a prefix.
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
    // Capturing shows the window again, so each way out is tried from a visible window.
    w.captureScreen();
    w.nativeWindow().close();  // the close box
    EXPECT_FALSE(desk().window.visible);
    EXPECT_FALSE(desk().window.destroyed);
    w.captureScreen();
    w.trayMenu().exit->click();
    EXPECT_TRUE(desk().questions.empty()) << "no question on the way out of an unchanged chart";
    EXPECT_TRUE(desk().window.destroyed);
}

// "&Exit" over unsaved changes asks; No keeps the program and the chart.
TEST_F(StartupTest, ExitWithChangesAsks) {
    Window& w = startAndCapture();
    // Drawing the axis is the unsaved change that makes the exit ask.
    drawXAxis(100, 800, 900, 800);
    w.trayMenu().exit->click();
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and exit?"});
    EXPECT_FALSE(desk().window.destroyed);
    EXPECT_TRUE(desk().window.visible);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(w.chartModified());
    // A refused exit must not leave the program half on its way out, or this close would end it
    // instead of hiding the window.
    w.nativeWindow().close();  // a later close box only hides, as before
    EXPECT_FALSE(desk().window.destroyed);
    desk().answers = {true};
    w.trayMenu().exit->click();
    EXPECT_TRUE(desk().window.destroyed);
}

TEST_F(StartupTest, HideWithChangesAsks) {
    Window& w = startAndCapture();
    saveAs("c.chart");
    w.arrangeChart().xAxis.defineAxis();
    w.arrangeChart().pointMarked = true;
    // Saving left the chart unchanged in the program's eyes, so a change is made after it to give
    // Escape something to ask about.
    makeUnsavedChange();
    key(0x1B);  // No
    EXPECT_TRUE(desk().window.visible);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes and hide chart?"});
    desk().answers = {true};
    // Begins a crop before Escape: hiding must end that as well and bring the pointer state back
    // to idle.
    w.contextMenu().cropChart->click();
    ASSERT_EQ(w.pointerState(), PointerState::cropStart);
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_FALSE(w.xAxis().axisDefined);
    EXPECT_FALSE(w.chart().pointMarked);
    EXPECT_EQ(w.pointerState(), PointerState::idle);
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_FALSE(w.chartModified());
}

TEST_F(StartupTest, HideWithoutChangesKeepsEverything) {
    Window& w = startAndCapture();
    w.arrangeChart().xAxis.defineAxis();
    w.arrangeChart().pointMarked = true;
    // Saved after the axis and point are set, so nothing is unsaved; Escape then hides without
    // discarding, and axis, point and file name all stay.
    const std::string path = saveAs("c.chart");
    ASSERT_FALSE(w.chartModified());
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(w.chart().pointMarked);
    EXPECT_EQ(w.chartFileName(), path);
}

}  // namespace
