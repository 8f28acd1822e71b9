// The user's settings file.
#include <gtest/gtest.h>

#include "io/SettingsFile.h"
#include "unit/io_testing.h"

namespace {

// Every test starts on a freshly reset headless desktop, through the SetUp of IoTest.
class SettingsTest : public iotest::IoTest {};

TEST_F(SettingsTest, RoundTripKeepsEveryKeyInItsPlace) {
    iotest::TempFolder folder;
    const std::string path = folder.file("Velmora/Settings.ini");  // the folder is made
    io::Settings s;
    s.set("Hotkey", "Ctrl+Alt+Shift+V");
    s.set("Magnifier", "1");
    s.set("Show.resolution", "grid = 5");  // a value may hold '=' and blanks inside
    io::writeSettingsFile(path, s);
    EXPECT_EQ(io::readSettingsFile(path), s);
    // The raw bytes pin what the reader would forgive: CRLF line ends, no blanks around the first
    // '=' and keys in the order they were set.
    const std::vector<uint8_t> bytes = iotest::readBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "[Velmora]\r\nHotkey=Ctrl+Alt+Shift+V\r\nMagnifier=1\r\nShow.resolution=grid = 5\r\n");

    io::Settings changed = io::readSettingsFile(path);
    // Setting a key that exists replaces its value where it stands, so Hotkey is still the first
    // entry after the rewrite.
    changed.set("Hotkey", "Ctrl+F9");
    io::writeSettingsFile(path, changed);
    const io::Settings again = io::readSettingsFile(path);
    EXPECT_EQ(again.get("Hotkey"), "Ctrl+F9");
    EXPECT_EQ(again.get("Magnifier"), "1") << "keys of other features survive a write";
    EXPECT_EQ(again.entries().front().first, "Hotkey");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Velmora"});
}

TEST_F(SettingsTest, ReadsWhatPeopleWriteByHand) {
    // A byte order mark, both comment signs, blank lines and mixed line ends are skipped. Hotkey
    // is first trimmed to "Win+F8" and then replaced by "F7", which leaves one entry.
    const io::Settings s = io::parseSettings("\xEF\xBB\xBF; made by hand\n\n[Velmora]\n  Hotkey = Win+F8 \n# x\nHotkey=F7\r\n");
    EXPECT_EQ(s.get("Hotkey"), "F7") << "the last value of a key counts";
    EXPECT_EQ(s.entries().size(), 1u);
}

TEST_F(SettingsTest, MissingOrDamagedFilesMeanTheDefaults) {
    iotest::TempFolder folder;
    EXPECT_TRUE(io::readSettingsFile(folder.file("none.ini")).entries().empty());
    const struct {
        const char* what;
        // A std::string, because the NUL case needs its explicit length of 11 to keep the bytes
        // from the NUL on.
        std::string text;
    } damaged[] = {
        {"a line without =", "Hotkey=F7\nsomething odd\n"},
        {"an empty key", "=F7\n"},
        {"a key with blanks inside", "Hot key=F7\n"},
        {"a NUL byte", std::string("Hotkey=F7\0\n", 11)},
        {"invalid UTF-8", "Hotkey=\xC0\xAF\n"},
        {"a cut-off UTF-8 sequence", "Hotkey=\xE2\x82"},
        {"too large", "Hotkey=" + std::string(io::kSettingsFileLimit, 'x')},
        {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
    };
    for (const auto& d : damaged) {
        iotest::writeBytes(folder.file("d.ini"), std::vector<uint8_t>(d.text.begin(), d.text.end()));
        // One bad line voids the whole file: in the first case the good "Hotkey=F7" is lost too.
        EXPECT_TRUE(io::readSettingsFile(folder.file("d.ini")).entries().empty()) << d.what;
    }
}

}  // namespace
