// Files without sharing, the system's error texts, and reads at offsets.
#include "io/LaterRemoval.h"
#include "io/SafeSave.h"
#include "platform/Dialogs.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <windows.h>

#include "platform/win32/Common_win32.h"
#include "platform/win32/Text_win32.h"

using namespace platform;

namespace {

// The system's texts are Windows' own, or Wine's shorter ones under Wine.
bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
// The choice is made at run time, so one and the same binary expects the right texts on either
// system.
std::string systemText(const char* windows, const char* wine) { return underWine() ? wine : windows; }

const std::string kSharingViolation =
    systemText("The process cannot access the file because it is being used by another process.", "Sharing violation.");
const std::string kPathNotFound = systemText("The system cannot find the path specified.", "Path not found.");
const std::string kFileNotFound = systemText("The system cannot find the file specified.", "File not found.");
const std::string kAccessDenied = systemText("Access is denied.", "Access denied.");

// Turns the outcome of an operation into text to compare. Another kind of exception passes through
// and fails the test, and an operation that succeeds gives a text that no expected message equals.
std::string messageOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const FileError& e) {
        return e.what();
    }
    return "<no FileError>";
}

// Reads exactly as many bytes as the file reports. It opens the file itself, so it throws while
// another handle holds the file.
std::string readAll(const std::string& path) {
    File f = File::openForReading(path);
    std::string text(static_cast<size_t>(f.size()), '\0');
    f.readExactly(text.data(), text.size());
    return text;
}

// The file is closed when f goes out of scope, which the tests rely on: they open, replace or link
// the same path right afterwards.
void writeAll(const std::string& path, const std::string& text) {
    File f = File::create(path);
    f.write(text.data(), text.size());
}

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // The process id keeps runs at the same time out of each other's folder. GetTempPathW ends
        // its path in a backslash, so none is added.
        folder = win32::narrow(temp) + "velmora-backend-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(createDirectories(folder + "\\deeper\\deepest"));
    }
    void TearDown() override {
        // Only these names are cleared away. A test that leaves a file under another name has to
        // add it here, or the folder is not empty and stays behind.
        for (const char* name : {"\\held.chart", "\\other.chart", "\\a.chart", "\\b.chart"}) removeFile(folder + name);
        // RemoveDirectoryW takes empty folders only, so the innermost goes first.
        RemoveDirectoryW(win32::widen(folder + "\\deeper\\deepest").c_str());
        RemoveDirectoryW(win32::widen(folder + "\\deeper").c_str());
        RemoveDirectoryW(win32::widen(folder).c_str());
    }
    std::string folder;
};

}  // namespace

TEST_F(Files, AFileHeldOpenCannotBeOpenedAgain) {
    const std::string path = folder + "\\held.chart";
    File held = File::create(path);
    held.write("abc", 3);

    EXPECT_EQ(messageOf([&] { File::openForReading(path); }),
              "Cannot open file \"" + path + "\". " + kSharingViolation);
    EXPECT_EQ(messageOf([&] { File::create(path); }), "Cannot create file \"" + path + "\". " + kSharingViolation);
    writeAll(folder + "\\other.chart", "new");
    // Finding the prefix at position 0 means that the message starts with it. The system's reason
    // after it is left open here.
    EXPECT_EQ(messageOf([&] { replaceFile(folder + "\\other.chart", path); }).rfind("Cannot create file \"" + path + "\". ", 0),
              0u);

    // Reading opens the file again, which works only once the first handle is closed.
    held.close();
    EXPECT_EQ(readAll(path), "abc");
}

TEST_F(Files, MissingFolderAndMissingFileGiveTheSystemTexts) {
    // The folder itself is absent here, which the system reports differently from an absent file
    // in an existing folder, as tested below.
    const std::string inMissingFolder = folder + "\\missing\\x.chart";
    const std::string created = messageOf([&] { File::create(inMissingFolder); });
    EXPECT_EQ(created, "Cannot create file \"" + inMissingFolder + "\". " + kPathNotFound);
    // The system text ends in its own ".": the standard error box adds none.
    EXPECT_EQ(standardErrorText(created), created);

    const std::string missing = folder + "\\a.chart";
    EXPECT_EQ(messageOf([&] { File::openForReading(missing); }),
              "Cannot open file \"" + missing + "\". " + kFileNotFound);
    // A folder opened as if it were a file exists, so the reason is denied access and not a
    // missing file.
    EXPECT_EQ(messageOf([&] { File::openForReading(folder); }),
              "Cannot open file \"" + folder + "\". " + kAccessDenied);
}

TEST_F(Files, MessagesShowTheFullPath) {
    wchar_t current[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, current);
    std::string base = win32::narrow(current);
    // The current directory ends in a backslash only at the root of a drive, so one is added
    // elsewhere.
    if (base.back() != '\\') base += '\\';
    // The step into sub and back out is resolved in the text; no folder of that name is made for
    // it.
    EXPECT_EQ(fullPath("sub\\..\\x.chart"), base + "x.chart");
    EXPECT_EQ(messageOf([] { File::openForReading("no-such-file.chart"); }),
              "Cannot open file \"" + base + "no-such-file.chart\". " + kFileNotFound);
}

TEST_F(Files, ReplaceFileSwapsInTheNewContents) {
    writeAll(folder + "\\a.chart", "old contents");
    writeAll(folder + "\\b.chart", "new");
    replaceFile(folder + "\\b.chart", folder + "\\a.chart");
    EXPECT_EQ(readAll(folder + "\\a.chart"), "new");
    // The source name is gone afterwards: the file was moved over the target, not copied.
    EXPECT_EQ(GetFileAttributesW(win32::widen(folder + "\\b.chart").c_str()), INVALID_FILE_ATTRIBUTES);

    // The source is what is missing now, yet the message names the target, the file the user meant
    // to write.
    EXPECT_EQ(messageOf([&] { replaceFile(folder + "\\b.chart", folder + "\\a.chart"); }),
              "Cannot create file \"" + folder + "\\a.chart\". " + kFileNotFound);
}

TEST_F(Files, AReadOnlyTargetIsNeitherReplacedNorOverwritten) {
    const std::string path = folder + "\\a.chart";
    writeAll(path, "old");
    const std::wstring wide = win32::widen(path);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(isReadOnlyFile(path));
    // A folder and a missing file both count as not read-only.
    EXPECT_FALSE(isReadOnlyFile(folder));
    EXPECT_FALSE(isReadOnlyFile(folder + "\\b.chart"));
    EXPECT_EQ(messageOf([&] { io::saveFileSafely(path, [](io::ByteSink& sink) { sink.write("new", 3); }); }),
              "Cannot create file \"" + path + "\". " + kAccessDenied);
    // The attribute has to go before TearDown, since Windows refuses to delete a read-only file.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_FALSE(isReadOnlyFile(path));
}

// Lists subfolders along with files, so a test has to expect the fixture's own folder in the
// result. A search that cannot start gives an empty list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(win32::widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = win32::narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order in which the system finds names depends on the file system, so they are sorted for
    // comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Files, ALargeFileTakesASecondNameAndIsReplacedWithNothingLeftBeside) {
    const std::string a = folder + "\\a.chart", b = folder + "\\b.chart";
    const std::string large(size_t{2} << 20, 'x');
    writeAll(a, large);
    EXPECT_EQ(fileSize(a), std::optional<uint64_t>(large.size()));
    // A folder and a missing file have no size, which is kept apart from a size of zero.
    EXPECT_EQ(fileSize(folder), std::nullopt);
    EXPECT_EQ(fileSize(folder + "\\none.chart"), std::nullopt);

    ASSERT_TRUE(linkFile(a, b));
    EXPECT_EQ(readAll(b), large);
    EXPECT_FALSE(linkFile(a, b)) << "the name is taken";
    EXPECT_FALSE(linkFile(folder + "\\none.chart", folder + "\\other.chart"));
    // Frees the second name, so that the next refusal comes from the open handle and not from a
    // name already taken.
    removeFile(b);
    {
        File held = File::openForReading(a);
        EXPECT_FALSE(linkFile(a, b)) << "a file held open against its removal";
    }
    EXPECT_EQ(readAll(a), large);

    io::saveFileSafely(a, [](io::ByteSink& sink) { sink.write("new", 3); });
    // Removals may still be under way when the save returns. Without this wait the listing below
    // could catch a leftover.
    io::waitForLaterRemovals();
    EXPECT_EQ(readAll(a), "new");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a.chart", "deeper"}));
}

TEST_F(Files, CreateDirectoriesMakesTheMissingParents) {
    EXPECT_TRUE(createDirectories(folder + "\\deeper\\deepest\\"));  // exists already, trailing delimiter
    EXPECT_TRUE(GetFileAttributesW(win32::widen(folder + "\\deeper\\deepest").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    writeAll(folder + "\\a.chart", "x");
    EXPECT_FALSE(createDirectories(folder + "\\a.chart\\sub"));  // a file is in the way
}

TEST_F(Files, ASeekSetsThePositionOfTheNextRead) {
    std::string text(280000, '\0');
    // The letters alone would repeat every 26 bytes, so i / 1000 shifts them from one thousand to
    // the next. Offset 12345 holds 'd', as (86415 + 12) % 26 is 3.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 1000) % 26);
    const std::string path = folder + "\\a.chart";
    writeAll(path, text);
    File f = File::openForReading(path);
    char first[10];
    f.readExactly(first, sizeof first);
    EXPECT_EQ(std::string(first, 10), text.substr(0, 10));
    // The offset counts from the start of the file, not from the 10 bytes already read. A seek
    // without effect would go on at offset 10, which holds 's'.
    ASSERT_TRUE(f.seek(12345));
    char next[5];
    f.readExactly(next, sizeof next);
    EXPECT_EQ(std::string(next, 5), text.substr(12345, 5));
}

namespace {

// A write that finds no room: the device that is always full stands for a
// full disk, through the system's own mapping of the error.
TEST_F(Files, AWriteOntoAFullDiskIsToldApart) {
    // The system has two codes for a full disk, and both have to count.
    EXPECT_TRUE(win32::isDiskFullError(ERROR_DISK_FULL));
    EXPECT_TRUE(win32::isDiskFullError(ERROR_HANDLE_DISK_FULL));
    EXPECT_FALSE(win32::isDiskFullError(ERROR_ACCESS_DENIED));
    if (!underWine()) GTEST_SKIP() << "a full device is Wine's view of /dev/full";
    std::string systemError;
    // Wine maps Z: to the root of the Unix file system by default, so this opens /dev/full, where
    // writes fail for lack of space.
    const auto full = openFileHandle("Z:\\dev\\full", FileMode::Create, systemError);
    ASSERT_TRUE(full) << systemError;
    const std::vector<char> block(1 << 16, 'x');
    EXPECT_FALSE(full->write(block.data(), block.size()));
    EXPECT_TRUE(full->diskWasFull());

    const std::string path = folder + "\\a.chart";
    writeAll(path, "old");
    std::string fine;
    const auto file = openFileHandle(path, FileMode::Read, fine);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->write("x", 1)) << "opened for reading";
    // A write can fail for other reasons, and those must not be reported as a full disk.
    EXPECT_FALSE(file->diskWasFull());
}

}  // namespace
