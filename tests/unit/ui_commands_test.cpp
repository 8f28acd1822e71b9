// The context menu's commands, which of them count as changes, and the
// small dialogs behind them.
#include "support/AppHarness.h"

#include "platform/Strings.h"
#include "ui/NumberParsing.h"
#include "ui/Unit2.h"
#include "ui/Unit5.h"

namespace {

class CommandsTest : public AppTest {};

TEST_F(CommandsTest, ContextMenuOrder) {
    TForm1& f = start();
    std::vector<std::string> captions;
    for (const auto& item : f.PopupMenu1.items) captions.push_back(item->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"X Axis", "Y Axis", "Set font", "Show help", "Show axes",
                                                  "Transparent background of values", "Live view", "&About",
                                                  "Crop chart", "Save chart", "Save as...", "Full screen",
                                                  "Export...", "Copy image"}));
    std::vector<std::string> sub;
    for (const auto& item : f.XAxis1->items) sub.push_back(item->caption);
    EXPECT_EQ(sub, (std::vector<std::string>{"Mark", "Log axis", "Edit symbol and unit"}));
    EXPECT_TRUE(f.Showhelp1->checked && f.Showaxes1->checked && f.Liveview1->checked);
    EXPECT_FALSE(f.Transparentbackground1->checked || f.Fullscreenwindowed1->checked);
}

TEST_F(CommandsTest, WhichCommandsChangeTheChart) {
    TForm1& f = startAndCapture();
    desk().axisPropertiesDialog = [](std::string&, std::string&) { return false; };
    struct Case {
        const char* name;
        platform::MenuItem* item;
        bool changes;
    };
    const Case cases[] = {
        {"X Mark", f.Mark1, false},          {"X Log axis", f.Logaxis1, false},
        {"X symbol", f.Editsymbolandunit1, false}, {"Y Mark", f.Mark2, false},
        {"Y Log axis", f.Logaxis2, false},   {"Y symbol", f.Editsymbolandunit2, false},
        {"Set font cancelled", f.Setfont1, false}, {"Crop chart", f.Cropchart1, false},
        {"Full screen", f.Fullscreenwindowed1, false}, {"Copy image", f.Copyimage1, false},
        {"Show help", f.Showhelp1, true},    {"Show axes", f.Showaxes1, true},
        {"Transparent", f.Transparentbackground1, true}, {"Live view", f.Liveview1, true},
    };
    for (const Case& c : cases) {
        f.chartModified = false;
        c.item->click();
        EXPECT_EQ(f.chartModified, c.changes) << c.name;
    }
    desk().fontDialogAnswers = {platform::Font{}};
    f.chartModified = false;
    f.Setfont1->click();
    EXPECT_TRUE(f.chartModified);
    EXPECT_EQ(desk().fontDialogCalls.size(), 2u);
}

TEST_F(CommandsTest, OptionItemsDriveTheFlags) {
    TForm1& f = startAndCapture();
    f.Liveview1->click();
    f.Transparentbackground1->click();
    EXPECT_FALSE(f.chart.liveView);
    EXPECT_TRUE(f.chart.transparentValues);
    EXPECT_TRUE(f.chart.showHelp);
    EXPECT_TRUE(f.fullScreenOption);
}

TEST_F(CommandsTest, LogAxisCheckMarkShowsTheAxisScale) {
    TForm1& f = startAndCapture();
    f.Logaxis1->click();
    EXPECT_TRUE(f.Logaxis1->checked);
    EXPECT_TRUE(f.xAxis.logarithmic);
    f.Logaxis1->click();
    EXPECT_FALSE(f.Logaxis1->checked);
    drawXAxis(100, 800, 900, 800);  // values 0 and 1: a log scale is refused
    f.Logaxis1->click();
    EXPECT_FALSE(f.Logaxis1->checked);
    EXPECT_EQ(desk().errorMessages, std::vector<std::string>{"Logarythmics axis value cannot be zero or negative."});
    f.Logaxis2->click();
    EXPECT_TRUE(f.Logaxis2->checked);
    f.captureScreen();
    EXPECT_FALSE(f.Logaxis2->checked);
}

TEST_F(CommandsTest, CtrlCAndCopyImagePutTheViewOnTheClipboard) {
    TForm1& f = startAndCapture();
    key(0x43);  // C alone
    EXPECT_EQ(desk().clipboardWrites, 0);
    key(0x43, true);
    ASSERT_EQ(desk().clipboardWrites, 1);
    EXPECT_EQ(desk().clipboard.width(), frame().width());
    EXPECT_EQ(desk().clipboard.at(100, 200), frame().at(100, 200));
    f.Copyimage1->click();
    EXPECT_EQ(desk().clipboardWrites, 2);
}

TEST_F(CommandsTest, AxisPropertiesStoreOnlyOnOk) {
    TForm5 dialog;
    CalibrationAxis axis(true);
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = "Temperature";
        unit = "\xC2\xB0" "C \xE2\x82\xAC \xE2\x86\x92";  // degree sign, euro, arrow
        return true;
    };
    dialog.editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, "Temperature");
    EXPECT_EQ(axis.axisUnit, "\xB0" "C \x80 ?") << "code page 1252, arrow replaced";
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        EXPECT_EQ(symbol, "Temperature");
        symbol = "x";
        unit = "y";
        return false;
    };
    dialog.editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, "Temperature");
}

TEST_F(CommandsTest, AxisPropertiesKeepAtMost255BytesOfWholeCharacters) {
    TForm5 dialog;
    CalibrationAxis axis(true);
    desk().axisPropertiesDialog = [](std::string& symbol, std::string& unit) {
        symbol = std::string(300, 'x');
        for (int i = 0; i < 300; ++i) unit += "\xC3\xA9";  // é: two bytes in UTF-8, one in the code page
        return true;
    };
    dialog.editAxisSymbolAndUnit(axis);
    EXPECT_EQ(axis.axisSymbol, std::string(255, 'x'));
    EXPECT_EQ(axis.axisUnit, std::string(255, '\xE9'));
}

TEST_F(CommandsTest, ValueEditorParsesInTheLocale) {
    TForm1& f = startAndCapture();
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
        EXPECT_EQ(app->valueEditor().inputValue(10, 20, 1234.5678L), c.expected) << c.typed.value_or("<Escape>");
    }
    EXPECT_EQ(desk().valueEditorCalls.back().text, "1235");
    EXPECT_EQ(desk().valueEditorCalls.back().topLeft, f.window->clientToScreen({10, 20}));
}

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
