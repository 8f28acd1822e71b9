// Windows paths taken apart into folder, file name and extension.
#include <gtest/gtest.h>

#include <string>

#include "platform/PathParts.h"

namespace {

TEST(SplitPath, FolderFileNameAndExtension) {
    struct Case {
        std::string path, folder, fileName, extension;
    };
    const Case cases[] = {
        {"C:\\a\\view.PnG", "C:\\a\\", "view.PnG", ".PnG"},
        {"a\\b.c\\view.PnG", "a\\b.c\\", "view.PnG", ".PnG"},
        {"C:\\a.b\\c", "C:\\a.b\\", "c", ""},  // a folder's dot is no extension
        {"a.b\\view", "a.b\\", "view", ""},
        {"C:b.tar.gz", "C:", "b.tar.gz", ".gz"},  // the drive's colon ends the folder
        {"a/b/", "a/b/", "", ""},
        {"b.exe", "", "b.exe", ".exe"},
        {"view.", "", "view.", "."},
        {".png", "", ".png", ".png"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const platform::PathParts parts = platform::splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.fileName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

}  // namespace
