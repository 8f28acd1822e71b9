#pragma once
// A Windows path taken apart as the form library takes it: the folder ends
// at the last '\', '/' or drive colon, the extension starts at the file
// name's last dot.
#include <string>

namespace platform {

struct PathParts {
    std::string folder;     // with its trailing delimiter: "C:\a.b\" of "C:\a.b\c"; empty for a bare name
    std::string fileName;   // what follows: "c"
    std::string extension;  // the file name's, dot included: ".PnG" of "view.PnG"; empty without a dot
};

inline PathParts splitPath(const std::string& path) {
    const size_t delimiter = path.find_last_of("\\/:");
    const size_t nameStart = delimiter == std::string::npos ? 0 : delimiter + 1;
    PathParts parts{path.substr(0, nameStart), path.substr(nameStart), {}};
    const size_t dot = parts.fileName.rfind('.');
    if (dot != std::string::npos) parts.extension = parts.fileName.substr(dot);
    return parts;
}

}  // namespace platform
