// The file-type association written by "-updateRegister".
#include <gtest/gtest.h>

#include "app/VelmoraRegister.h"
#include "platform/headless/HeadlessDesktop.h"

namespace {

using Write = std::tuple<std::string, std::string, std::string>;

// The running file is called velmora-1.1.EXE, yet the expected command starts Velmora.exe: only
// the folder is taken from the executable's path. The empty middle string stands for a key's
// default value. Both paths in the command are quoted because they may contain spaces.
TEST(Registration, WritesTheFourDefaultValuesInOrder) {
    headless::resetDesktop();
    headless::desktop().executablePath = "C:\\Program Files\\Velmora\\velmora-1.1.EXE";
    updateRegister();
    const std::vector<Write> expected = {
        {"Software\\Classes\\.chart", "", "Velmora.chart"},
        {"Software\\Classes\\Velmora.chart", "", "Velmora chart file"},
        {"Software\\Classes\\Velmora.chart\\DefaultIcon", "", "C:\\Program Files\\Velmora\\File.ico"},
        {"Software\\Classes\\Velmora.chart\\Shell\\Open\\Command", "",
         "\"C:\\Program Files\\Velmora\\Velmora.exe\" \"%1\""},
    };
    // Comparing whole vectors also fails on an extra write or a different order.
    EXPECT_EQ(headless::desktop().registryWrites, expected);
    // The icon cache refresh by its full path, never by a bare name that the
    // current folder could answer.
    const std::vector<std::pair<std::string, std::string>> shell = {
        {"C:\\windows\\system32\\ie4uinit.exe", "-ClearIconCache"}};
    EXPECT_EQ(headless::desktop().shellOpens, shell);
}

// A registry that refuses writes must not reach the user as an error; the shell call is still
// expected once.
TEST(Registration, WithoutRightsNothingIsWrittenAndNothingReported) {
    headless::resetDesktop();
    headless::desktop().registryWritable = false;
    updateRegister();
    EXPECT_TRUE(headless::desktop().registryWrites.empty());
    EXPECT_TRUE(headless::desktop().standardErrors.empty());
    EXPECT_EQ(headless::desktop().shellOpens.size(), 1u) << "the refresh is started anyway";
}

// The trailing backslash lets a file name be appended directly, as in the icon path above. A name
// without a folder gives an empty string.
TEST(Registration, ExecutableFolderKeepsItsDelimiter) {
    EXPECT_EQ(executableFolder("C:\\a\\b.exe"), "C:\\a\\");
    EXPECT_EQ(executableFolder("b.exe"), "");
}

}  // namespace
