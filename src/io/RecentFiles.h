#pragma once
// The recent-files list and the text file it is kept in.
#include <cstdint>
#include <string>
#include <vector>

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
// Every line ends with CR LF; a mark leads when the encoding has one.
std::vector<uint8_t> encodeListText(const std::vector<std::string>& lines, TextEncoding encoding);

// Paths equal when the ASCII letters a to z of both are taken as capitals.
bool sameRecentPath(const std::string& a, const std::string& b);

// The paths of the charts most recently saved or loaded, newest first, kept
// in a text file between runs. A plain list: showing it is the UI's part.
class RecentFilesList {
public:
    // Reads the list file once; when it cannot be read (no file, no folder,
    // no access) the list starts empty, silently.
    RecentFilesList(std::string aListFileName, int maxItems);

    // Puts fileName at the top, unchanged; an entry equal to it goes, and so
    // do the entries past maxItems. Until the first addFile the list holds
    // every line the file had.
    void addFile(const std::string& fileName);

    // Writes the list to its file in the encoding it was read in, creating
    // the file's folder when it is missing. Throws platform::FileError
    // ("Cannot create file "%s". %s", "Stream write error").
    void writeList() const;

    const std::vector<std::string>& files() const { return filesList; }
    int maxFiles() const { return maxFilesCount; }
    TextEncoding encoding() const { return encoding_; }

private:
    std::vector<std::string> filesList;
    int maxFilesCount;
    std::string listFileName;
    TextEncoding encoding_ = TextEncoding::Ansi;
};

}  // namespace io
