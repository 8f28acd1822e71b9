// Start-up, the single-instance hand-off, the tray and the end of the program.
#include "support/AppHarness.h"

#include <filesystem>

#include "app/Handoff.h"
#include "io/ChartFile.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "ui/Unit3.h"

namespace {

class StartupTest : public AppTest {};

TEST_F(StartupTest, StartsHiddenWithTrayMenuAndSplash) {
    TForm1& f = start();
    EXPECT_EQ(desk().window.className, "VelmoraMainWindow_Created");
    EXPECT_EQ(desk().window.caption, "Velmora");
    EXPECT_FALSE(desk().window.visible);
    std::vector<std::string> tray;
    for (const auto& item : f.PopupMenu2.items) tray.push_back(item->caption);
    EXPECT_EQ(tray, (std::vector<std::string>{"&Capture", "&Load chart", "Load recent chart", "&About", "&Exit", "-"}));
    EXPECT_EQ(desk().aboutShown, 1);
    EXPECT_TRUE(desk().aboutVisible);
    headless::fireTimers(3000);
    EXPECT_FALSE(desk().aboutVisible);
    EXPECT_FALSE(app->aboutBox().Timer1->enabled());
}

TEST_F(StartupTest, SplashTimerAlsoClosesTheBoxOpenedFromTheMenu) {
    TForm1& f = start();
    bool closedInside = false;
    desk().onAboutModal = [&] {
        headless::fireTimers(3000);
        closedInside = !desk().aboutVisible;
    };
    f.About1->click();
    EXPECT_TRUE(closedInside);
    desk().onAboutModal = [&] {
        headless::fireTimers(3000);
        closedInside = !desk().aboutVisible;
    };
    f.About2->click();  // later the timer is off and the box stays
    EXPECT_FALSE(closedInside);
}

TEST_F(StartupTest, RegistrationSwitchOnlyRegisters) {
    desk().arguments = {"-updateRegister"};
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
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    EXPECT_EQ(desk().copyDataSent[0].first, 77u);
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload("C:\\charts\\a.chart"));
    EXPECT_TRUE(desk().window.className.empty()) << "no window of its own";

    desk().copyDataSent.clear();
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
    EXPECT_EQ(desk().copyDataSent[0].second, handoffPayload(platform::fullPath("-UpdateRegister")));
}

// The process's current folder for the length of a test, as when started
// from a shell in that folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(before_); }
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
    io::writeChartFile(here.file("rel.chart"), io::ChartDocument{});
    CurrentFolder cd(here.path());
    desk().arguments = {"rel.chart"};

    desk().otherInstances["VelmoraMainWindow_Created"] = 77;  // a second start hands it over
    runVelmora();
    ASSERT_EQ(desk().copyDataSent.size(), 1u);
    const std::vector<uint8_t>& sent = desk().copyDataSent[0].second;
    EXPECT_TRUE(samePath(pathFromCopyData(sent.data(), uint32_t(sent.size())), here.path() / "rel.chart"));

    desk().otherInstances.clear();  // a first start loads it
    TForm1& f = start();
    EXPECT_TRUE(desk().standardErrors.empty());
    EXPECT_TRUE(samePath(f.chartFileName, here.path() / "rel.chart")) << f.chartFileName;
    EXPECT_EQ(f.recentFiles->files().front(), f.chartFileName);
}

TEST_F(StartupTest, HandoffRecordBytes) {
    const std::string path = "C:\\a\\b.cha";  // 10 UTF-16 code units
    const auto bytes = handoffPayload(path);
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes[20], 0);
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(pathFromCopyData(bytes.data(), 22), path);
    EXPECT_EQ(pathFromCopyData(bytes.data(), 0), "");
    EXPECT_EQ(pathFromCopyData(bytes.data(), 1), "");
    EXPECT_EQ(pathFromCopyData(bytes.data(), 2), "");
    EXPECT_EQ(pathFromCopyData(bytes.data(), 5), "C");  // 5 div 2 - 1 units; never past cbData
    const auto wide = handoffPayload("D:\\Grafy\\\xC4\x8D\xC3\xA1ra.chart");
    EXPECT_EQ(pathFromCopyData(wide.data(), static_cast<uint32_t>(wide.size())), "D:\\Grafy\\\xC4\x8D\xC3\xA1ra.chart");
}

TEST_F(StartupTest, HandoffReachesTheLoader) {
    TForm1& f = start();
    struct Case {
        uint32_t cbData;
        std::string path;
    };
    const std::string ten = "C:\\x\\y.cha";
    const auto bytes = handoffPayload(ten);
    for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{22, ten}}) {
        desk().standardErrors.clear();
        f.onCopyData(bytes.data(), c.cbData);
        ASSERT_EQ(desk().standardErrors.size(), 1u) << "the loader reports the missing file";
        const std::string& message = desk().standardErrors[0];
        EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
        if (!c.path.empty()) {
            EXPECT_NE(message.find("y.cha"), std::string::npos) << message;
        }
    }
}

TEST_F(StartupTest, EscapeAndCloseHideButExitEnds) {
    TForm1& f = startAndCapture();
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_TRUE(desk().questions.empty());
    f.captureScreen();
    f.window->close();  // the close box
    EXPECT_FALSE(desk().window.visible);
    EXPECT_FALSE(desk().window.destroyed);
    f.captureScreen();
    f.chartModified = true;
    f.Exit1->click();
    EXPECT_TRUE(desk().questions.empty()) << "no question on the way out";
    EXPECT_TRUE(desk().window.destroyed);
}

TEST_F(StartupTest, HideWithChangesAsks) {
    TForm1& f = startAndCapture();
    f.xAxis.defineAxis();
    f.chart.pointMarked = true;
    f.chartFileName = "C:\\c.chart";
    f.chartModified = true;
    key(0x1B);  // No
    EXPECT_TRUE(desk().window.visible);
    EXPECT_TRUE(f.xAxis.axisDefined);
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes and hide chart?"});
    desk().answers = {true};
    f.editState = esCropStart;
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_FALSE(f.xAxis.axisDefined);
    EXPECT_FALSE(f.chart.pointMarked);
    EXPECT_EQ(f.editState, esIdle);
    EXPECT_EQ(f.chartFileName, "");
    EXPECT_FALSE(f.chartModified);
}

TEST_F(StartupTest, HideWithoutChangesKeepsEverything) {
    TForm1& f = startAndCapture();
    f.xAxis.defineAxis();
    f.chart.pointMarked = true;
    f.chartFileName = "C:\\c.chart";
    key(0x1B);
    EXPECT_FALSE(desk().window.visible);
    EXPECT_TRUE(f.xAxis.axisDefined);
    EXPECT_TRUE(f.chart.pointMarked);
    EXPECT_EQ(f.chartFileName, "C:\\c.chart");
}

}  // namespace
