#pragma once
// The recent-files list: the paths of the charts most recently saved or
// loaded, newest first, shown in a submenu and kept in a text file between
// runs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Menu.h"

namespace io {

enum class TextEncoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE };

struct ListText {
    std::vector<std::string> lines;  // UTF-8
    TextEncoding encoding = TextEncoding::Ansi;
};

// A text file as the list reads it: a byte-order mark selects the encoding
// and is skipped, otherwise the system's ANSI code page; lines end at CR LF,
// CR or LF; a NUL ends the text.
ListText parseListText(const uint8_t* data, size_t size);
// Every line ends with CR LF; a mark leads when the encoding has one. A
// list for the ANSI code page holding a path that the code page cannot
// hold is written whole as UTF-8 with its mark instead.
std::vector<uint8_t> encodeListText(const std::vector<std::string>& lines, TextEncoding encoding);

// Paths equal when the ASCII letters a to z of both are taken as capitals.
bool sameRecentPath(const std::string& a, const std::string& b);

using TRecentFileClick = std::function<void(const std::string& FileSelected)>;

class RecentFilesList {
public:
    static constexpr int kSlots = 31;

    TRecentFileClick OnRecentFileClick;

    // Reads the list file once (silently empty when it cannot be read; of a
    // file beyond 64 KiB, no list of ours, only the whole lines of its
    // start) and adds "empty" and the entry slots to ListFileMenu's
    // submenu. The menu item must outlive the list.
    RecentFilesList(platform::MenuItem& ListFileMenu, std::string aListFileName, int maxItems);
    // Takes its items out of the submenu. It does not write the list: a
    // destructor cannot report a failure, so the owner calls writeList first.
    ~RecentFilesList();
    RecentFilesList(const RecentFilesList&) = delete;
    RecentFilesList& operator=(const RecentFilesList&) = delete;

    void AddFile(const std::string& fileName);
    void UpdateMenu();
    void MenuItemClick(int slot);

    // Writes the list to its file in the encoding it was read in (see
    // encodeListText), creating the file's folder when it is missing.
    // Throws platform::FileError ("Cannot create file "%s". %s", "Stream
    // write error").
    void writeList() const;

    const std::vector<std::string>& files() const { return filesList; }
    TextEncoding encoding() const { return encoding_; }

private:
    std::vector<std::string> filesList;
    platform::MenuItem* masterMenu;
    std::array<platform::MenuItem*, kSlots> slaveMenus{};
    int maxFilesCount;
    platform::MenuItem* emptyMenu;
    std::string listFileName;
    TextEncoding encoding_ = TextEncoding::Ansi;
};

}  // namespace io
