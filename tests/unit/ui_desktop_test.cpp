// The global capture hotkey, "Settings...", "Start with Windows" and the
// settings file.
#include "support/AppHarness.h"

#include <fstream>

#include "io/SettingsFile.h"
#include "platform/Hotkey.h"
#include "ui/DesktopIntegration.h"

namespace {

using namespace ui;
using platform::Hotkey;

// Checks the capture hotkey, its settings file and dialog, and the start-up entry in the registry
// by running the window against the simulated desktop of desk(). A test prepares that desktop,
// then calls start(), which reads the settings and registers the hotkey, and afterwards compares
// what the desktop recorded. These records outlive stop(), so a test that starts the window
// repeatedly has to clear what it counts.
class DesktopTest : public AppTest {
protected:
    std::string settingsPath() { return appData.file("Velmora\\Settings.ini"); }
    // Binary mode writes line ends and damaged bytes unchanged, and the temporary stream closes
    // with the statement, so the text is on disk before start() reads it.
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(appData.path() / "Velmora");
        std::ofstream(appData.path() / "Velmora" / "Settings.ini", std::ios::binary) << text;
    }
    // Opening the menu brings the check mark of "Start with Windows" up to date; a test that
    // changes the registry value directly must call this before it looks at the mark.
    void openTrayMenu() { platform::popupMenu(window->nativeWindow(), window->trayMenu().root, {}); }
};

TEST_F(DesktopTest, HotkeyTextsReadBack) {
    // The four flags are Ctrl, Alt, Shift and Win, in that order, followed by the virtual-key
    // code. F1 is 0x70, so F12 is 0x70 + 11 = 0x7B; a key may also be given as # and its decimal
    // code.
    const struct {
        const char* text;
        std::optional<Hotkey> hotkey;
    } cases[] = {
        {"Ctrl+Alt+Shift+V", Hotkey{true, true, true, false, 'V'}},
        {"Win+F12", Hotkey{false, false, false, true, 0x7B}},
        {"Shift+Num 5", Hotkey{false, false, true, false, 0x65}},
        {"Ctrl+#186", Hotkey{true, false, false, false, 186}},
        {"Ctrl+9", Hotkey{true, false, false, false, '9'}},
        {"F24", Hotkey{false, false, false, false, 0x87}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::parseHotkey(c.text), c.hotkey) << c.text;
        EXPECT_EQ(platform::hotkeyText(*c.hotkey), c.text);
    }
    // Reading ignores letter case and the order of the modifiers. This text is kept out of the
    // table because writing it back gives another spelling, with Ctrl before Shift.
    EXPECT_EQ(platform::parseHotkey("shift+ctrl+v"), (Hotkey{true, false, true, false, 'V'}));
    // Refused are texts without a key, a repeated or unknown modifier, F keys past F24, two
    // letters as one key, and codes out of range: 300 does not fit in a byte.
    for (const char* bad : {"", "Ctrl+", "Ctrl", "Ctrl+Ctrl+V", "Hyper+V", "F25", "Ctrl+VV", "#0", "#300"})
        EXPECT_EQ(platform::parseHotkey(bad), std::nullopt) << bad;
}

TEST_F(DesktopTest, TheHotkeyCapturesTheMonitorUnderThePointer) {
    // The second monitor lies left of the first, covering x from -1280 to -1 and y from 100 to
    // 1123, so the pointer at (-5, 600) is on it.
    desk().monitors = {platform::Rect::withSize(0, 0, 1920, 1080), platform::Rect::withSize(-1280, 100, 1280, 1024)};
    Window& f = start();
    EXPECT_EQ(desk().images.registeredHotkey, kDefaultCaptureHotkey);
    EXPECT_EQ(f.trayMenu().capture->caption, "&Capture\tCtrl+Alt+Shift+V");
    desk().cursor = {-5, 600};
    desk().images.onHotkey();
    ASSERT_FALSE(desk().screenCopies.empty());
    EXPECT_EQ(desk().screenCopies.back(), platform::Rect::withSize(-1280, 100, 1280, 1024));
    EXPECT_EQ(f.monitorIndex(), 1);
    EXPECT_TRUE(desk().window.visible);
    makeUnsavedChange();
    desk().cursor = {10, 10};
    desk().images.onHotkey();  // the question of "&Capture", answered No
    EXPECT_EQ(desk().questions, std::vector<std::string>{"Discard changes in current chart and capture screen?"});
    EXPECT_TRUE(f.chartModified());
}

TEST_F(DesktopTest, AHotkeyHeldElsewhereIsSaidOnceAndTheProgramGoesOn) {
    desk().images.takenHotkeys = {"Ctrl+Alt+Shift+V"};
    Window& f = start();
    EXPECT_FALSE(desk().images.registeredHotkey);
    EXPECT_EQ(f.trayMenu().capture->caption, "&Capture");
    ASSERT_EQ(desk().images.balloons.size(), 1u);
    EXPECT_NE(desk().images.balloons[0].second.find("Ctrl+Alt+Shift+V"), std::string::npos);
    EXPECT_TRUE(desk().standardErrors.empty());
    f.trayMenu().capture->click();
    EXPECT_TRUE(desk().window.visible);
    openTrayMenu();
    EXPECT_EQ(desk().images.balloons.size(), 1u);
}

TEST_F(DesktopTest, SettingsDialogChangesTheHotkeyAndWritesTheSettings) {
    // The Magnifier entry is there to show that writing the hotkey keeps the other settings of the
    // file.
    writeSettings("[Velmora]\r\nMagnifier=1\r\n");
    Window& f = start();
    const Hotkey chosen{true, false, true, false, 0x78};  // Ctrl+Shift+F9
    // One answer is queued, so the first click gets it and the second finds none, which counts as
    // Cancel.
    desk().images.settingsDialogAnswers = {chosen};
    f.trayMenu().settings->click();
    EXPECT_EQ(desk().images.settingsDialogCalls, std::vector<Hotkey>{kDefaultCaptureHotkey});
    EXPECT_EQ(desk().images.registeredHotkey, chosen);
    EXPECT_EQ(f.trayMenu().capture->caption, "&Capture\tCtrl+Shift+F9");
    const io::Settings saved = io::readSettingsFile(settingsPath());
    EXPECT_EQ(saved.get("Hotkey"), "Ctrl+Shift+F9");
    EXPECT_EQ(saved.get("Magnifier"), "1");
    f.trayMenu().settings->click();  // cancelled
    EXPECT_EQ(desk().images.registeredHotkey, chosen);

    stop();
    start();
    EXPECT_EQ(desk().images.registeredHotkey, chosen) << "the next start uses the saved hotkey";
}

TEST_F(DesktopTest, DamagedSettingsMeanTheDefaultHotkeyWithoutAMessage) {
    // An unknown key name, bytes that are no settings file, and an entry without an equals sign.
    // Only error boxes are ruled out here; the next test checks the balloon for an unreadable
    // hotkey.
    for (const char* text : {"Hotkey=Ctrl+Nothing\r\n", "\x89PNG\r\n\x1a\n garbage", "Hotkey\r\n"}) {
        writeSettings(text);
        start();
        EXPECT_EQ(desk().images.registeredHotkey, kDefaultCaptureHotkey) << text;
        EXPECT_TRUE(desk().standardErrors.empty());
        EXPECT_TRUE(desk().errorMessages.empty());
        stop();
    }
}

// A hotkey of the file that the Settings dialog would never give (a plain
// key, Shift alone) is not registered: the default is, and a balloon says
// why, as for a hotkey another program holds.
TEST_F(DesktopTest, AStoredHotkeyWithoutCtrlAltOrWinGivesTheDefaultAndSaysSo) {
    const struct {
        const char* text;
        bool taken;
    } cases[] = {{"A", false}, {"Shift+A", false}, {"F9", false}, {"Ctrl+Nothing", false},
                 {"Alt+A", true}, {"Win+Shift+A", true}, {"Ctrl+F9", true}};
    for (const auto& c : cases) {
        writeSettings(std::string("Hotkey=") + c.text + "\r\n");
        start();
        // The text is parsed only where it is expected to be taken: "Ctrl+Nothing" gives no
        // hotkey, and an empty optional must not be dereferenced.
        const Hotkey expected = c.taken ? *platform::parseHotkey(c.text) : kDefaultCaptureHotkey;
        EXPECT_EQ(desk().images.registeredHotkey, expected) << c.text;
        if (c.taken) {
            EXPECT_TRUE(desk().images.balloons.empty()) << c.text;
        } else {
            ASSERT_EQ(desk().images.balloons.size(), 1u) << c.text;
            EXPECT_EQ(desk().images.balloons[0].second, std::string("The hotkey ") + c.text +
                                                          " needs Ctrl, Alt or Win; Ctrl+Alt+Shift+V is used. "
                                                          "Choose another one in Settings...");
        }
        stop();
        // Without this the second refused text would find two balloons instead of one.
        desk().images.balloons.clear();
    }
}

TEST_F(DesktopTest, StartWithWindowsWritesTheQuotedPathAndShowsTheRegistry) {
    EXPECT_EQ(runValueCommand("C:\\Program Files\\Velmora\\Velmora.exe"), "\"C:\\Program Files\\Velmora\\Velmora.exe\"");
    desk().executablePath = "C:\\Program Files\\My Tools\\Velmora.exe";
    Window& f = start();
    openTrayMenu();
    EXPECT_FALSE(f.trayMenu().startWithWindows->checked);
    f.trayMenu().startWithWindows->click();
    EXPECT_EQ(desk().images.userRun["Velmora"], "\"C:\\Program Files\\My Tools\\Velmora.exe\"");
    EXPECT_TRUE(f.trayMenu().startWithWindows->checked);
    f.trayMenu().startWithWindows->click();
    EXPECT_EQ(desk().images.userRun.count("Velmora"), 0u);
    EXPECT_FALSE(f.trayMenu().startWithWindows->checked);

    // The check mark follows the registry, also when someone else changed it.
    desk().images.userRun["Velmora"] = "\"C:\\Old\\Velmora.exe\"";
    openTrayMenu();
    EXPECT_FALSE(f.trayMenu().startWithWindows->checked) << "another program's path is not this one";
    // The mark is off, so this click switches on and replaces the other path.
    f.trayMenu().startWithWindows->click();
    EXPECT_EQ(desk().images.userRun["Velmora"], "\"C:\\Program Files\\My Tools\\Velmora.exe\"");
    desk().images.userRun.clear();
    openTrayMenu();
    EXPECT_FALSE(f.trayMenu().startWithWindows->checked);

    desk().images.userRunWritable = false;  // a refused write reaches the user; the mark stays off
    f.trayMenu().startWithWindows->click();
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot change the registry value \"Velmora\".", 0), 0u);
    EXPECT_FALSE(f.trayMenu().startWithWindows->checked);
}

}  // namespace
