// The context menu's commands, which of them count as changes, and the
// small dialogs behind them.
#include "support/AppHarness.h"

#include "platform/Strings.h"
#include "ui/AxisPropertiesDialog.h"
#include "ui/NumberParsing.h"
#include "ui/ValueEditor.h"

namespace {

using ui::parseLocaleNumber;

// Adds nothing to AppTest but a suite name. Googletest builds a fresh fixture object for each
// test.
class CommandsTest : public AppTest {};

// Whole caption lists are compared, so an item added, dropped, renamed or moved fails here. The
// part after a tab is the shortcut shown beside the caption.
TEST_F(CommandsTest, ContextMenuOrder) {
    ui::ContextMenu& menu = start().contextMenu();
    std::vector<std::string> captions;
    for (const auto& item : menu.root.items) captions.push_back(item->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"X Axis", "Y Axis", "Find axes\tA", "Set font", "Show help", "Show axes",
                                                  "Transparent background of values", "Live view", "&About",
                                                  "Crop chart", "Save chart", "Save as...", "Full screen",
                                                  "Export...", "Copy image", "Points", "Tools"}));
    std::vector<std::string> sub;
    for (const auto& item : menu.xAxis.submenu->items) sub.push_back(item->caption);
    EXPECT_EQ(sub, (std::vector<std::string>{"Mark", "Log axis", "Edit symbol and unit", "Date and time"}));
    std::vector<std::string> tools;
    for (const auto& item : menu.tools->items) tools.push_back(item->caption);
    EXPECT_EQ(tools, (std::vector<std::string>{"Magnifier\tM", "Show resolution", "Snap to strokes"}));
    // The options as they stand at startup, before any click. Later tests toggle from here, so a
    // changed default turns their expected results round.
    EXPECT_TRUE(menu.showHelp->checked && menu.showAxes->checked && menu.liveView->checked);
    EXPECT_FALSE(menu.transparentValues->checked || menu.fullScreen->checked);
    EXPECT_TRUE(menu.magnifier->checked && menu.magnifier->autoCheck);
    EXPECT_FALSE(menu.showResolution->checked);
    EXPECT_TRUE(menu.showResolution->autoCheck);
    EXPECT_FALSE(menu.snapToStrokes->checked);
    EXPECT_TRUE(menu.snapToStrokes->autoCheck);
}

// Clicks each command once on a captured chart with no axes drawn and looks at the modified flag.
// Toggling a log scale does not count as a change here, while showing or hiding help does.
TEST_F(CommandsTest, WhichCommandsChangeTheChart) {
    Window& w = startAndCapture();
    ui::ContextMenu& m = w.contextMenu();
    // Returning false stands for Cancel, which is why the two symbol cases expect an unchanged
    // chart.
    desk().axisPropertiesDialog = [](std::string&, std::string&) { return false; };
    struct Case {
        const char* name;
        platform::MenuItem* item;
        bool changes;
    };
    const Case cases[] = {
        {"X Mark", m.xAxis.mark, false},          {"X Log axis", m.xAxis.logScale, false},
        {"X symbol", m.xAxis.symbolAndUnit, false}, {"Y Mark", m.yAxis.mark, false},
        {"Y Log axis", m.yAxis.logScale, false},   {"Y symbol", m.yAxis.symbolAndUnit, false},
        {"Set font cancelled", m.setFont, false}, {"Crop chart", m.cropChart, false},
        {"Full screen", m.fullScreen, false},      {"Copy image", m.copyImage, false},
        {"Show help", m.showHelp, true},           {"Show axes", m.showAxes, true},
        {"Transparent", m.transparentValues, true}, {"Live view", m.liveView, true},
        {"Magnifier", m.magnifier, false},         {"Show resolution", m.showResolution, false},
        {"Snap to strokes", m.snapToStrokes, false},
    };
    saveAs("which.chart");  // from here on "Save chart" makes the chart unchanged again
    for (const Case& c : cases) {
        // Saving clears the modified flag left by the case before, so each click is judged alone.
        // The options themselves are not reset and stay toggled for the later cases.
        saveAgain();
        ASSERT_FALSE(w.chartModified());
        c.item->click();
        EXPECT_EQ(w.chartModified(), c.changes) << c.name;
    }
    // The loop clicked "Set font" with no answer queued, which counts as cancelled. With a font
    // queued the same item must mark the chart modified, and the two clicks together make the two
    // dialog calls expected below.
    desk().fontDialogAnswers = {platform::Font{}};
    saveAgain();
    m.setFont->click();
    EXPECT_TRUE(w.chartModified());
    EXPECT_EQ(desk().fontDialogCalls.size(), 2u);
}

// One click flips each option from its startup state: live view goes from on to off, transparent
// values from off to on. Help is not clicked and must stay on.
TEST_F(CommandsTest, OptionItemsDriveTheFlags) {
    Window& w = startAndCapture();
    w.contextMenu().liveView->click();
    w.contextMenu().transparentValues->click();
    EXPECT_FALSE(w.chart().display.liveView);
    EXPECT_TRUE(w.chart().display.transparentValues);
    EXPECT_TRUE(w.chart().display.showHelp);
    EXPECT_TRUE(w.fullScreenOption());
}

// An axis not yet drawn takes the log scale on and off freely. Once it holds the values 0 and 1
// the scale is refused, as zero has no logarithm, and the check mark must stay off with it.
TEST_F(CommandsTest, LogAxisCheckMarkShowsTheAxisScale) {
    Window& w = startAndCapture();
    w.contextMenu().xAxis.logScale->click();
    EXPECT_TRUE(w.contextMenu().xAxis.logScale->checked);
    EXPECT_TRUE(w.xAxis().logarithmic);
    w.contextMenu().xAxis.logScale->click();
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);
    drawXAxis(100, 800, 900, 800);  // values 0 and 1: a log scale is refused
    w.contextMenu().xAxis.logScale->click();
    EXPECT_FALSE(w.contextMenu().xAxis.logScale->checked);
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{"Logarythmics axis value cannot be zero or negative."});
    // The Y axis is still undrawn, so it accepts the log scale; the new capture then has to clear
    // both the scale's effect and its check mark.
    w.contextMenu().yAxis.logScale->click();
    EXPECT_TRUE(w.contextMenu().yAxis.logScale->checked);
    w.captureScreen();
    EXPECT_FALSE(w.contextMenu().yAxis.logScale->checked);
}

TEST_F(CommandsTest, CtrlCAndCopyImagePutTheViewOnTheClipboard) {
    Window& w = startAndCapture();
    key(0x43);  // C alone
    EXPECT_EQ(desk().clipboardWrites, 0);
    key(0x43, true);
    // ASSERT rather than EXPECT, because the next lines read the clipboard bitmap, which holds the
    // view only after a write.
    ASSERT_EQ(desk().clipboardWrites, 1);
    EXPECT_EQ(desk().clipboard.width(), frame().width());
    EXPECT_EQ(desk().clipboard.at(100, 200), frame().at(100, 200));
    w.contextMenu().copyImage->click();
    EXPECT_EQ(desk().clipboardWrites, 2);
}

// The dialog callback gets both texts by reference in UTF-8, and its return value is OK or Cancel.
// The axis keeps them in the code page: the degree sign's two bytes become B0, the euro's three
// become 80.
TEST_F(CommandsTest, AxisPropertiesStoreOnlyOnOk) {
    CalibrationAxis axis(true);
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = "Temperature";
        // The literal is split before the C because C is a hex digit, and would otherwise be read
        // as part of the escape.
        unit = "\xC2\xB0" "C \xE2\x82\xAC";  // degree sign, euro
        return true;
    };
    ui::editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, "Temperature");
    EXPECT_EQ(axis.axisUnit, "\xB0" "C \x80") << "code page 1252";
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        // The dialog opens with the symbol stored by the first edit. What is typed after that is
        // dropped, since this call returns false.
        EXPECT_EQ(symbol, "Temperature");
        symbol = "x";
        unit = "y";
        return false;
    };
    ui::editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, "Temperature");
}

// Text the code page cannot hold brings one message for both fields together, then the dialog
// again. In the third case Omega stands in both fields but is named once; with the arrow that
// makes two characters, hence the plural.
TEST_F(CommandsTest, AxisPropertiesRefuseWhatTheCodePageCannotHoldAndStayOpen) {
    struct Case {
        std::string symbol, unit;
        std::string named;  // each once, in order
        bool several;
    };
    const Case cases[] = {
        {"\xCE\xA9", "", "\xCE\xA9", false},                              // Omega
        {"v", "\xD0\xBC/\xD1\x81", "\xD0\xBC\xD1\x81", true},             // Cyrillic m/s
        {"\xCE\xA9x", "k\xCE\xA9\xE2\x86\x92", "\xCE\xA9\xE2\x86\x92", true},  // Omega twice, an arrow
        {"\xF0\x9F\x98\x80", "\xC2\xB0" "C", "\xF0\x9F\x98\x80", false},  // beyond 16 bits; the degree sign holds
    };
    for (const Case& c : cases) {
        desk().errorMessages.clear();
        CalibrationAxis axis(true);
        std::vector<std::pair<std::string, std::string>> shown;
        desk().axisPropertiesDialog = [&](std::string& symbol, std::string& unit) {
            shown.emplace_back(symbol, unit);
            // Only the first call gives the refused text. The second must give something storable,
            // or the dialog would be refused and shown again.
            symbol = shown.size() == 1 ? c.symbol : "Ohm";
            unit = shown.size() == 1 ? c.unit : "m/s";
            return true;
        };
        ui::editAxisSymbolAndUnit(axis);
        ASSERT_EQ(desk().errorMessages.size(), 1u) << c.symbol;
        EXPECT_EQ(desk().errorMessages[0], std::string(c.several ? "The characters \"" : "The character \"") + c.named +
                                               "\" cannot be stored in a chart file; use only characters of the "
                                               "system's code page.");
        ASSERT_EQ(shown.size(), 2u) << "the dialog stays open";
        EXPECT_EQ(shown[1], std::make_pair(c.symbol, c.unit)) << "with the texts as the user left them";
        EXPECT_EQ(axis.axisSymbol, "Ohm");
        EXPECT_EQ(axis.axisUnit, "m/s");
    }

    CalibrationAxis axis(true);  // refused, then Cancel: nothing changes
    // The first call returns true and is refused for its Omega; the second returns false and ends
    // the edit. The axis then still has the symbol it was constructed with.
    desk().axisPropertiesDialog = [calls = 0](std::string& symbol, std::string&) mutable {
        symbol = "\xCE\xA9";
        return ++calls == 1;
    };
    ui::editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, "X");
}

// The limit counts bytes after conversion to the code page. 300 é are 600 bytes in UTF-8 but 300
// when stored, so 255 of them remain; cutting the UTF-8 at 255 bytes would leave only 127.
TEST_F(CommandsTest, AxisPropertiesKeepAtMost255BytesOfWholeCharacters) {
    CalibrationAxis axis(true);
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = std::string(300, 'x');
        for (int i = 0; i < 300; ++i) unit += "\xC3\xA9";  // é: two bytes in UTF-8, one in the code page
        return true;
    };
    ui::editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, std::string(255, 'x'));
    EXPECT_EQ(axis.axisUnit, std::string(255, '\xE9'));
}

// Input that is no number in the locale returns the value passed in: "12,5" is 12.5 with a comma
// as separator, but leaves 1234.5678 with a point. Escape, empty text and 1e99999, too large for a
// long double, do the same. Spaces around a number are accepted.
TEST_F(CommandsTest, ValueEditorParsesInTheLocale) {
    Window& w = startAndCapture();
    struct Case {
        char separator;
        std::optional<std::string> typed;
        Extended expected;
    };
    const Case cases[] = {
        {',', std::string("12,5"), 12.5L},   {'.', std::string("12,5"), 1234.5678L},
        {'.', std::string(" -3.25E2 "), -325}, {'.', std::string("1235"), 1235},
        {'.', std::nullopt, 1234.5678L},     {'.', std::string(""), 1234.5678L},
        {'.', std::string("1e99999"), 1234.5678L},
    };
    for (const Case& c : cases) {
        desk().decimalSeparator = c.separator;
        desk().valueEditorAnswers = {c.typed};
        EXPECT_EQ(ui::inputValue(w.nativeWindow(), 10, 20, 1234.5678L), c.expected) << c.typed.value_or("<Escape>");
    }
    // The editor opens with a rounded text, 1235 for 1234.5678, so typing that same text back
    // yields 1235 in the fourth case.
    EXPECT_EQ(desk().valueEditorCalls.back().text, "1235");
    EXPECT_EQ(desk().valueEditorCalls.back().topLeft, w.nativeWindow().clientToScreen({10, 20}));
}

// A digit is needed on at least one side of the separator, and after an exponent's e. Hexadecimal,
// inf and nan are refused although the C library's strtod accepts them.
TEST_F(CommandsTest, NumberParsingEdges) {
    EXPECT_EQ(parseLocaleNumber("1.5", '.'), 1.5L);
    EXPECT_EQ(parseLocaleNumber(".5", '.'), 0.5L);
    EXPECT_EQ(parseLocaleNumber("5.", '.'), 5.0L);
    EXPECT_FALSE(parseLocaleNumber(".", '.'));
    EXPECT_FALSE(parseLocaleNumber("1.2.3", '.'));
    EXPECT_FALSE(parseLocaleNumber("1e", '.'));
    EXPECT_FALSE(parseLocaleNumber("0x10", '.'));
    EXPECT_FALSE(parseLocaleNumber("inf", '.'));
    EXPECT_FALSE(parseLocaleNumber("nan", '.'));
}

}  // namespace

namespace {

// K asks for a marker trace as "Trace markers" does; Esc drops the request.
TEST_F(CommandsTest, KAsksForAMarkerTrace) {
    // The first help line tells which request is pending, so the test reads the mode from it
    // before and after Esc.
    Window& w = startAndCapture();
    key(0x4B);
    ASSERT_FALSE(w.helpLines().empty());
    EXPECT_EQ(w.helpLines()[0], "Left mouse button click on a marker - find all like it");
    key(0x1B);
    EXPECT_TRUE(desk().window.visible) << "Esc dropped the request before it hid anything";
    EXPECT_NE(w.helpLines()[0], "Left mouse button click on a marker - find all like it");
}

}  // namespace
