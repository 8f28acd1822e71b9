/*
 * Checks the stored list of recently used files: its order and limit, its text encodings and its
 * writing to disk. Constructing a RecentFilesList reads the file if there is one, addFile changes
 * the list in memory, and writeList puts it on disk, so the tests compare the bytes before and
 * after those steps. The parsing and encoding functions are also tested directly. The simulated
 * desktop holds the set of locked paths as shared state, which the test that fills it has to clear
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "io/RecentFiles.h"
#include "platform/File.h"
#include "unit/io_testing.h"

namespace {

using Lines = std::vector<std::string>;

class RecentFilesTest : public iotest::IoTest {
protected:
    iotest::TempFolder folder;
    // Uses folder in its initialiser, so it must stay declared after it.
    std::string listFile = folder.file("Velmora/RecentFiles.txt");

    void writeListFile(const std::vector<uint8_t>& bytes) {
        // The temporary folder starts without this subfolder. Tests that do not call writeListFile
        // therefore begin with no list file at all.
        std::filesystem::create_directories(folder.path() / "Velmora");
        iotest::writeBytes(listFile, bytes);
    }
    static std::vector<uint8_t> ascii(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(RecentFilesTest, AddFileFoldsOnlyAsciiCaseAndKeepsTheNewestTen) {
    io::RecentFilesList list(listFile, 10);
    list.addFile("C:\\Charts\\a.chart");
    list.addFile("C:\\Charts\\b.chart");
    list.addFile("C:\\CHARTS\\A.CHART");
    // Adding a path again moves it to the front in its new spelling instead of listing it twice.
    EXPECT_EQ(list.files(), (Lines{"C:\\CHARTS\\A.CHART", "C:\\Charts\\b.chart"}));

    list.addFile("C:\\\xC3\x84.chart");  // Ä
    list.addFile("C:\\\xC3\xA4.chart");  // ä: another file
    EXPECT_EQ(list.files().size(), 4u);

    io::RecentFilesList eleven(folder.file("other.txt"), 10);
    for (int i = 0; i < 11; ++i) eleven.addFile("f" + std::to_string(i));
    Lines expected;
    // Newest first, f10 down to f1; f0 has dropped off the end.
    for (int i = 10; i >= 1; --i) expected.push_back("f" + std::to_string(i));
    EXPECT_EQ(eleven.files(), expected);
}

TEST_F(RecentFilesTest, TwelveLinesAreKeptUntilTheFirstAddFile) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "C:\\c" + std::to_string(i) + ".chart\r\n";
    writeListFile(ascii(text));
    io::RecentFilesList list(listFile, 10);
    EXPECT_EQ(list.files().size(), 12u);
    list.writeList();
    EXPECT_EQ(iotest::readBytes(listFile), ascii(text));
    list.addFile("C:\\c5.chart");
    EXPECT_EQ(list.files().size(), 10u);
    EXPECT_EQ(list.files()[0], "C:\\c5.chart");
    // c5 moves to the front, followed by c0 to c4 and c6 to c9, which makes ten; c10 and c11 are
    // cut off.
    EXPECT_EQ(list.files()[9], "C:\\c9.chart");
}

TEST_F(RecentFilesTest, EachEncodingIsWrittenBackAsRead) {
    const std::string path = "C:\\Gr\xC3\xBC\xC3\x9F" "e\\\xE6\x97\xA5.chart";  // ü ß 日
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"UTF-8", {0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 0xC3, 0xBC, '\r', '\n'}},
        {"UTF-16 LE", {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0xFC, 0, '\r', 0, '\n', 0}},
        {"UTF-16 BE", {0xFE, 0xFF, 0, 'a', 0, '\r', 0, '\n', 0, 0xFC, 0, '\r', 0, '\n'}},
        {"ANSI", {'a', '\r', '\n', 0xFC, '\r', '\n'}},
        {"mark alone", {0xEF, 0xBB, 0xBF}},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeListFile(bytes);
        io::RecentFilesList list(listFile, 10);
        // The file holding nothing but a byte order mark has three bytes and yields no lines to
        // compare, yet it must be written back with its mark.
        if (bytes.size() > 3) {
            EXPECT_EQ(list.files(), (Lines{"a", "\xC3\xBC"}));
        }
        list.writeList();
        EXPECT_EQ(iotest::readBytes(listFile), bytes);
        // The ANSI file is left out because the path mixes German and Japanese letters, which a
        // single-byte code page cannot hold.
        if (list.encoding() != io::TextEncoding::Ansi) {  // Unicode files keep any path
            list.addFile(path);
            list.writeList();
            io::RecentFilesList again(listFile, 10);
            EXPECT_EQ(again.files().front(), path);
        }
    }
}

TEST_F(RecentFilesTest, LinesSplitAtEveryLineEndAndStopAtNul) {
    const std::vector<uint8_t> bytes = {'a', '\r', '\n', 'b', '\r', 'c', '\n', '\n', 'd', 0, 'x', '\r', '\n'};
    const io::ListText text = io::parseListText(bytes.data(), bytes.size());
    EXPECT_EQ(text.lines, (Lines{"a", "b", "c", "", "d"}));
    EXPECT_EQ(text.encoding, io::TextEncoding::Ansi);
    // Whatever ended a line when read, CR LF is written, also after "d", which had no line end.
    // The text behind the NUL is gone.
    EXPECT_EQ(io::encodeListText(text.lines, text.encoding), ascii("a\r\nb\r\nc\r\n\r\nd\r\n"));
    EXPECT_TRUE(io::parseListText(nullptr, 0).lines.empty());
    EXPECT_EQ(io::parseListText(bytes.data(), 2).lines, Lines{"a"});  // a lone CR at the end
}

TEST_F(RecentFilesTest, WritingCreatesTheFolderOrReportsTheFile) {
    io::RecentFilesList list(listFile, 10);
    list.addFile("C:\\x.chart");
    list.writeList();  // the Velmora folder did not exist
    EXPECT_EQ(iotest::readBytes(listFile), ascii("C:\\x.chart\r\n"));

    // Locks are entered by full path, the same form that the error message shows.
    headless::desktop().lockedPaths.insert(platform::fullPath(listFile));
    try {
        list.writeList();
        FAIL();
    } catch (const platform::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + platform::fullPath(listFile) +
                                             "\". The process cannot access the file because it is being used by "
                                             "another process.");
    }
    // The desktop is shared, so a lock left in place could disturb later tests.
    headless::desktop().lockedPaths.clear();
    // The failed write must leave the earlier content untouched.
    EXPECT_EQ(iotest::readBytes(listFile), ascii("C:\\x.chart\r\n"));
}

}  // namespace
