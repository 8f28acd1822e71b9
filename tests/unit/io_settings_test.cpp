// The user's settings file.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(SettingsTest, AMissingFileMeansTheDefaultsAndALineThatCannotBeTakenIsPassedOver) {
    iotest::TempFolder folder;
    EXPECT_TRUE(io::readSettingsFile(folder.file("none.ini")).entries().empty());
    // Each text stands between two good lines, which are read all the same.
    const struct {
        const char* what;
        std::string text;
    } odd[] = {
        {"a line without =", "something odd"},
        {"an empty key", "=F7"},
        {"a key with blanks inside", "Hot key=F7"},
        {"a NUL byte", std::string("Hotkey=F7\0", 10)},
        {"invalid UTF-8", "Hotkey=\xC0\xAF"},
        {"a Latin-1 comment", "; Einstellungen f\xFCr Velmora"},
        {"a line over the limit", "Hotkey=" + std::string(io::kSettingsLineLimit, 'x')},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"a cut-off UTF-8 sequence at the end", "Hotkey=\xE2\x82"},
    };
    for (const auto& d : odd) {
        const std::string text = "Hotkey=Ctrl+Alt+F9\r\n" + d.text + "\r\nMagnifier=0";
        iotest::writeBytes(folder.file("d.ini"), std::vector<uint8_t>(text.begin(), text.end()));
        const io::Settings s = io::readSettingsFile(folder.file("d.ini"));
        EXPECT_EQ(s.get("Hotkey"), "Ctrl+Alt+F9") << d.what;
        EXPECT_EQ(s.get("Magnifier"), "0") << d.what;
        EXPECT_EQ(s.entries().size(), 2u) << d.what;
    }
}

std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// The one writer changes the lines of its own keys and nothing else: the
// other lines, the ones it cannot take, the BOM and the encoding stay byte
// for byte; a key new to the file goes at its end.
TEST_F(SettingsTest, AnUpdateChangesOnlyItsOwnKeysAndKeepsEveryOtherByte) {
    iotest::TempFolder folder;
    const std::string path = folder.file("Velmora/Settings.ini");
    auto write = [&](const std::string& text) {
        std::filesystem::create_directories(folder.path() / "Velmora");
        iotest::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    };
    auto read = [&] {
        const std::vector<uint8_t> bytes = iotest::readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string odd = "; f\xFCr mich\nno equals here\r\n" + std::string(io::kSettingsLineLimit + 5, 'y') + "\n";
    write("\xEF\xBB\xBF[Velmora]\r\nHotkey=Ctrl+Alt+F9\n" + odd + "  Magnifier = 1 \r\nOther.key=x\tz");
    io::updateSettingsFile(path, {{"Magnifier", "0"}, {"ShowResolution", "1"}});
    EXPECT_EQ(read(), "\xEF\xBB\xBF[Velmora]\r\nHotkey=Ctrl+Alt+F9\n" + odd +
                          "Magnifier=0\r\nOther.key=x\tz\r\nShowResolution=1\r\n");

    // A key given twice: its last line counts and changes.
    write("Hotkey=F7\nHotkey=Ctrl+F8\n");
    io::updateSettingsFile(path, {{"Hotkey", "Win+F1"}});
    EXPECT_EQ(read(), "Hotkey=F7\nHotkey=Win+F1\n");

    // UTF-16 with its BOM, either byte order, is read and written as it came.
    for (const bool bigEndian : {false, true}) {
        write(utf16("[Velmora]\r\nHotkey=Ctrl+Alt+F9\r\nodd line\r\nMagnifier=1\r\n", bigEndian));
        EXPECT_EQ(io::readSettingsFile(path).get("Hotkey"), "Ctrl+Alt+F9") << bigEndian;
        io::updateSettingsFile(path, {{"Magnifier", "0"}, {"SnapToStrokes", "1"}});
        EXPECT_EQ(read(), utf16("[Velmora]\r\nHotkey=Ctrl+Alt+F9\r\nodd line\r\nMagnifier=0\r\nSnapToStrokes=1\r\n",
                                bigEndian))
            << bigEndian;
    }

    // A file too large to read is not written over.
    const std::string huge = "Hotkey=F7\n" + std::string(io::kSettingsFileLimit, ';');
    write(huge);
    io::updateSettingsFile(path, {{"Hotkey", "Win+F1"}});
    EXPECT_EQ(read(), huge);
}

}  // namespace
