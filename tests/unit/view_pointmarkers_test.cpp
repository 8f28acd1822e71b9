// The markers a small frame (the loupe) draws from its index of the points
// by image x are the markers the whole table draws, pixel for pixel, at
// every zoom and offset and after every change of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/PointsTable.h"
#include "view/PointMarkers.h"

namespace {

model::PointsTable scatteredPoints() {
    model::PointsTable t;
    // Point 200 and point 400 each begin a new series. The factors 37 and 53 share no divisor with
    // 300 and 200, so x and y jump about instead of rising with the index: points 0 to 3 get x 0,
    // 37.3, 74.6 and 111.
    for (int i = 0; i < 600; ++i) {
        if (i == 200 || i == 400) t.newSeries();
        // Some land on each other, so the order of overlapping markers shows.
        t.add({Extended(i * 37 % 300) + 0.3L * (i % 3), Extended(i * 53 % 200) + 0.25L});
    }
    t.select({3, 17, 250});
    return t;
}

// Takes its size from a, so b must be at least as large. It compares all four bytes of a pixel,
// the high one included.
bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.width()) * 4) != 0) return false;
    return true;
}

TEST(PointMarkers, ASmallFrameDrawsWhatTheWholeTableDraws) {
    model::PointsTable table = scatteredPoints();
    // One object serves every comparison below, so anything it keeps from one state of the table
    // has to be renewed after the next change.
    view::MarkersInSmallFrame small;
    struct Case {
        const char* name;
        view::ViewState view;
    };
    const Case cases[] = {
        {"zoom 1 at the origin", {1, 0, 0}},
        {"zoom 1, the frame half outside", {1, 20, -150}},
        {"enlarged, between pixels", {4.5L, -120.3L, -80.7L}},
        {"shrunk", {0.4L, 10, 5}},
        {"far off the points", {2, -5000, -5000}},
    };
    auto compare = [&](const std::string& when) {
        for (const Case& c : cases) {
            platform::Bitmap whole(96, 72), fromIndex(96, 72);
            view::drawPointMarkers(whole, table, c.view);
            small.draw(fromIndex, table, c.view);
            EXPECT_TRUE(samePixels(whole, fromIndex)) << when << ": " << c.name;
        }
    };
    compare("as listed");
    table.move(5, {50.5L, 60.5L});
    compare("a point moved");
    table.select({5});
    compare("another selection");
    // Removes point 5, the only one the selection above left selected, and keeps the change for
    // the revert below.
    const model::PointsChange removed = table.removeSelected();
    compare("a point removed");
    table.revert(removed);
    compare("the removal undone");
}

TEST(PointMarkers, TheRevisionChangesWithEveryChangeAndACopyKeepsIt) {
    model::PointsTable table = scatteredPoints();
    std::vector<uint64_t> seen{table.revision()};
    // Compares with all revisions seen so far, not just the last, so an undo that went back to an
    // earlier number would fail.
    auto expectNew = [&](const char* what) {
        for (uint64_t r : seen) EXPECT_NE(table.revision(), r) << what;
        seen.push_back(table.revision());
    };
    const model::PointsTable copy = table;
    EXPECT_EQ(copy.revision(), table.revision());
    table.add({1, 2});
    expectNew("add");
    table.setPosition(0, {3, 4});
    expectNew("drag");
    table.select({1});
    expectNew("select");
    table.selectAll();
    expectNew("select all");
    const model::PointsChange series = table.newSeries();
    expectNew("new series");
    table.revert(series);
    expectNew("undo");
    table.shift(1, 1);
    expectNew("crop");
    // Puts back the points and series the copy has held since the start; equal contents must still
    // get a new revision.
    table.assign(copy.series(), 0, copy.points());
    expectNew("read from a file");
    EXPECT_NE(copy.revision(), table.revision());
}

}  // namespace
