/*
 * Takes the bare file name from a path and lowers its tail byte by byte.
 */
#include "platform/AppTitle.h"

#include "platform/AsciiCase.h"
#include "platform/PathParts.h"

namespace platform {

std::string titleFromExecutablePath(const std::string& path) {
    const std::string fileName = splitPath(path).fileName;
    // Without a dot, find gives npos and the whole name stays.
    std::string name = fileName.substr(0, fileName.find('.'));
    for (size_t i = 1; i < name.size(); ++i)
        name[i] = asciiLower(name[i]);
    return name;
}

}  // namespace platform
