// A window place kept in a file is used only where the user can reach the
// window's caption; rectangle arithmetic stays within an int.
#include <gtest/gtest.h>

#include <climits>

#include "io/WindowPlacementFile.h"
#include "platform/WindowPlacement.h"
#include "unit/io_testing.h"

namespace {

using platform::Rect;

// A 1280 x 800 desktop with its taskbar at the bottom, the main window on it.
TEST(WindowPlacement, TheStoredPlaceIsKeptOnlyWhereItsCaptionCanBeReached) {
    const std::vector<Rect> areas{Rect::withSize(0, 0, 1280, 770), Rect::withSize(1280, 0, 1024, 738)};
    const Rect owner = Rect::withSize(100, 100, 800, 600);
    const Rect centredOnOwners = Rect::withSize(440, 235, 400, 300);
    const struct {
        const char* what;
        Rect stored, placed;
    } cases[] = {
        {"wholly on the first", Rect::withSize(50, 60, 400, 300), Rect::withSize(50, 60, 400, 300)},
        {"on the second", Rect::withSize(1400, 100, 400, 300), Rect::withSize(1400, 100, 400, 300)},
        {"100 pixels of caption left of the right edge", Rect::withSize(2204, 100, 400, 300),
         Rect::withSize(2204, 100, 400, 300)},
        {"99 pixels of caption", Rect::withSize(2205, 100, 400, 300), centredOnOwners},
        {"caption above the top", Rect::withSize(100, -10, 400, 300), centredOnOwners},
        {"caption 50 rows above the taskbar", Rect::withSize(100, 720, 400, 300), Rect::withSize(100, 720, 400, 300)},
        {"caption in the taskbar", Rect::withSize(100, 721, 400, 300), centredOnOwners},
        {"far up left", Rect::withSize(-30000, -30000, 400, 300), centredOnOwners},
        {"far down right", Rect::withSize(30000, 20000, 400, 300), centredOnOwners},
        {"beyond a 1280-wide desktop", Rect::withSize(1300, 100, 400, 300), Rect::withSize(1300, 100, 400, 300)},
        {"at the end of an int", Rect::withSize(INT_MAX - 1000, INT_MAX - 1000, 1000, 1000),
         Rect::withSize(140, 0, 1000, 770)},
        {"larger than the work area", Rect::withSize(-5000, 0, 5000, 5000), Rect::withSize(0, 0, 1280, 770)},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::reachablePlacement(c.stored, areas, owner), c.placed) << c.what;
    // Beyond a single 1280-wide desktop.
    EXPECT_EQ(platform::reachablePlacement(Rect::withSize(1300, 100, 400, 300), {areas[0]}, owner), centredOnOwners);
    // Off the second monitor with the main window there: centred on that one.
    EXPECT_EQ(platform::reachablePlacement(Rect::withSize(-900, 0, 400, 300), {areas[0], areas[1]},
                                           Rect::withSize(1300, 0, 800, 600)),
              Rect::withSize(1592, 219, 400, 300));
    // With the main window on no monitor (hidden at start): the first.
    EXPECT_EQ(platform::reachablePlacement(Rect::withSize(-900, 0, 400, 300), areas, Rect::withSize(-9000, 0, 10, 10)),
              centredOnOwners);
}

TEST(WindowPlacement, EdgesBeyondAnIntStopAtItsEndAndSuchAStoredPlaceIsRefused) {
    EXPECT_EQ(Rect::withSize(INT_MAX - 10, INT_MIN + 5, 1000, -1000), (Rect{INT_MAX - 10, INT_MIN + 5, INT_MAX, INT_MIN}));
    EXPECT_EQ((Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}).width(), INT_MAX);
    EXPECT_EQ((Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN}).height(), INT_MIN);

    iotest::TempFolder folder;
    const std::string path = folder.file("PointsWindow.ini");
    auto stored = [&](const std::string& text) {
        iotest::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return io::readWindowPlacement(path);
    };
    EXPECT_EQ(stored("Left=2147483000\r\nTop=0\r\nWidth=1000\r\nHeight=400\r\n"), std::nullopt);
    EXPECT_EQ(stored("Left=-30000\r\nTop=-30000\r\nWidth=400\r\nHeight=300\r\n"), Rect::withSize(-30000, -30000, 400, 300));
}

}  // namespace
