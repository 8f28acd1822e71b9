// Hand-offs from second starts wait for the main loop: none is loaded inside
// a dialog or box, and of a burst only the latest is.
#include "support/AppHarness.h"

#include <algorithm>
#include <string>

#include "io/ChartFile.h"

namespace {

// Hands chart paths to a running program while a dialog, an error box or a question is open, and
// checks when they are loaded. desk().whileModal runs inside the open box; there handOver()
// delivers a path and turnMessageLoop() turns the box's own loop, which must not load it. The load
// is expected only once the box has closed and the test itself turns the loop. A newer path
// replaces one that is still waiting.
class HandoffTest : public AppTest {
protected:
    // A chart file that tells itself apart from a captured chart by its symbol.
    std::string handedChart(const std::string& name) {
        io::ChartDocument document;
        document.xAxis.axisSymbol = "handed";
        io::writeChartFile(appData.file(name), document);
        return appData.file(name);
    }
};

TEST_F(HandoffTest, APathHandedOverWhileSaveAsIsOpenLoadsAfterTheOldChartIsSaved) {
    const std::string handed = handedChart("handed.chart");
    Window& w = startAndCapture();
    std::string chartInsideDialog;
    desk().whileModal = [&] {
        // The hook takes itself away first, so a later box does not hand the path over again.
        desk().whileModal = nullptr;
        handOver(handed);
        turnMessageLoop();  // the dialog's own loop turns, not the main one
        chartInsideDialog = w.chartFileName();
    };
    const std::string saved = saveAs("old.chart");
    EXPECT_EQ(chartInsideDialog, "") << "the captured chart stays while Save As is open";
    EXPECT_EQ(w.chartFileName(), saved);
    const io::LoadedChart written = io::readChartFile(saved);
    // The handed chart has no picture, so a width of 1920 can only come from the captured one. A
    // load inside the dialog would have changed what was saved.
    EXPECT_EQ(written.document.picture.width(), 1920) << "the save wrote the captured chart";
    EXPECT_NE(written.document.xAxis.axisSymbol, "handed");

    turnMessageLoop();
    EXPECT_EQ(w.chartFileName(), handed);
    EXPECT_EQ(w.xAxis().axisSymbol, "handed");
    EXPECT_EQ(io::readChartFile(saved).document.picture.width(), 1920) << "the saved file is left alone";
    EXPECT_TRUE(desk().standardErrors.empty());
}

TEST_F(HandoffTest, ABurstOfBadPathsShowsOneBoxAtATimeAndOnlyTheLatestWaits) {
    start();
    int boxesOpenAtOnce = 0, open = 0;
    desk().whileModal = [&] {
        boxesOpenAtOnce = std::max(boxesOpenAtOnce, ++open);
        // The hook runs for the second box too. Without this test that box would start another
        // burst.
        if (desk().standardErrors.size() == 1)
            for (int i = 2; i <= 25; ++i) {
                handOver(appData.file("missing" + std::to_string(i) + ".chart"));
                turnMessageLoop();
            }
        --open;
    };
    handOver(appData.file("missing1.chart"));
    turnMessageLoop();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_NE(desk().standardErrors[0].find("missing1.chart"), std::string::npos) << desk().standardErrors[0];

    // The first turn loads the waiting path. The second shows that nothing else was queued: of 2
    // to 25 only 25 is left, and 2 to 24 are the 23 dropped.
    turnMessageLoop();
    turnMessageLoop();
    ASSERT_EQ(desk().standardErrors.size(), 2u) << "the 23 between were dropped";
    EXPECT_NE(desk().standardErrors[1].find("missing25.chart"), std::string::npos) << desk().standardErrors[1];
    EXPECT_EQ(boxesOpenAtOnce, 1);
}

TEST_F(HandoffTest, APathHandedOverWhileAQuestionIsOpenWaitsForTheAnswer) {
    const std::string handed = handedChart("handed.chart");
    Window& w = startAndCapture();
    makeUnsavedChange();
    std::string chartWhileAsked = "?";
    desk().whileModal = [&] {
        desk().whileModal = nullptr;
        handOver(handed);
        turnMessageLoop();
        chartWhileAsked = w.chartFileName();
    };
    desk().answers = {false, true};  // No to the switch, Yes to the hand-off's own question
    key(0x53);  // S: switch monitor, asks first
    ASSERT_EQ(desk().questions.size(), 1u);
    EXPECT_EQ(chartWhileAsked, "");
    turnMessageLoop();
    EXPECT_EQ(w.chartFileName(), handed);
}

// A hand-off over unsaved changes asks; No keeps the chart, changes and
// all, and Yes opens the file. An unchanged chart is replaced unasked.
TEST_F(HandoffTest, AHandOffOverUnsavedChangesAsksFirst) {
    const std::string handed = handedChart("handed.chart");
    Window& w = startAndCapture();
    drawXAxis(100, 800, 900, 800);
    ASSERT_TRUE(w.chartModified());
    desk().answers = {false};
    handOver(handed);
    turnMessageLoop();
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and open \"handed.chart\"?"});
    EXPECT_TRUE(w.xAxis().axisDefined);
    EXPECT_TRUE(w.chartModified());
    EXPECT_EQ(w.chartFileName(), "");
    EXPECT_EQ(w.chart().picture.width(), 1920);
    EXPECT_TRUE(desk().window.visible);

    desk().answers = {true};
    handOver(handed);
    turnMessageLoop();
    EXPECT_EQ(desk().questions.size(), 2u);
    EXPECT_EQ(w.chartFileName(), handed);
    EXPECT_EQ(w.xAxis().axisSymbol, "handed");

    handOver(handed);
    turnMessageLoop();
    EXPECT_EQ(desk().questions.size(), 2u) << "an unchanged chart is not asked about";
}

}  // namespace
