// The record a second start hands to the running instance.
#include <gtest/gtest.h>

#include "io/Handoff.h"

namespace {

TEST(Handoff, RecordBytes) {
    const std::string path = "C:\\a\\b.cha";  // 10 UTF-16 code units
    const auto bytes = io::handoffPayload(path);
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes[20], 0);
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(io::pathFromCopyData(bytes.data(), 22), path);
    EXPECT_EQ(io::pathFromCopyData(bytes.data(), 0), "");
    EXPECT_EQ(io::pathFromCopyData(bytes.data(), 1), "");
    EXPECT_EQ(io::pathFromCopyData(bytes.data(), 2), "");
    EXPECT_EQ(io::pathFromCopyData(bytes.data(), 5), "C");  // 5 div 2 - 1 units; never past cbData
    const auto wide = io::handoffPayload("D:\\Grafy\\\xC4\x8D\xC3\xA1ra.chart");
    EXPECT_EQ(io::pathFromCopyData(wide.data(), static_cast<uint32_t>(wide.size())),
              "D:\\Grafy\\\xC4\x8D\xC3\xA1ra.chart");
}

}  // namespace
