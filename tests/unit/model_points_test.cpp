// The points table and its undo history: every change reverts to exactly
// the table before it and applies again to exactly the table after it.
#include <gtest/gtest.h>

#include <functional>

#include "model/PointsTable.h"
#include "model/UndoHistory.h"

namespace {

using model::PointsChange;
using model::PointsTable;

// What a table holds as a chart (the selection is a view of it, not a change).
std::string describe(const PointsTable& t) {
    // Tables are compared through this text, so coordinates count to the six decimals of
    // std::to_string.
    std::string s = "current " + std::to_string(t.currentSeries()) + ";";
    for (const auto& series : t.series()) s += " [" + series.name + " c" + std::to_string(series.colour) + "]";
    for (const auto& p : t.points())
        s += " (" + std::to_string(double(p.at.x)) + "," + std::to_string(double(p.at.y)) + " s" +
             std::to_string(p.series) + ")";
    return s;
}

using Edit = std::function<PointsChange(PointsTable&)>;

// The edit factories capture by value, because the edit runs long after the factory's arguments
// are gone.
Edit add(Extended x, Extended y) {
    return [=](PointsTable& t) { return t.add({x, y}); };
}
// The index is that of the table when the edit runs. In "add after removal", index 1 is the point
// (7, 7), since the removal moved (2, 2) to index 0.
Edit moveTo(size_t i, Extended x, Extended y) {
    return [=](PointsTable& t) { return t.move(i, {x, y}); };
}
Edit removeThese(std::vector<size_t> which) {
    return [=](PointsTable& t) {
        // removeSelected() works on the selection, so it has to be set first. An empty list gives
        // a change that removes nothing, and that must undo and redo like the others.
        t.select(which);
        return t.removeSelected();
    };
}
Edit clearAll() {
    return [](PointsTable& t) { return t.clear(); };
}
Edit newSeries() {
    return [](PointsTable& t) { return t.newSeries(); };
}
Edit rename(uint32_t s, std::string name) {
    return [=](PointsTable& t) { return t.rename(s, name); };
}

TEST(PointsTable, EverySequenceUndoesAndRedoesStepByStep) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
    };
    // Each case aims at a place where restoring is easy to get wrong: removing 0, 2 and 3 of four
    // points must put them back around the one that stayed, and a clear must bring back points of
    // two series.
    const Case cases[] = {
        {"adds", {add(1, 2), add(3, 4), add(5, 6)}},
        {"move", {add(1, 2), add(3, 4), moveTo(0, 9.25L, -1)}},
        {"remove middle and ends", {add(1, 1), add(2, 2), add(3, 3), add(4, 4), removeThese({0, 2, 3})}},
        {"remove nothing", {add(1, 1), removeThese({})}},
        {"clear keeps series", {add(1, 1), newSeries(), add(2, 2), clearAll(), add(3, 3)}},
        {"series and rename", {newSeries(), rename(1, "Kurve \xC3\xA4"), add(1, 1), rename(0, ""), newSeries()}},
        {"add after removal", {add(1, 1), add(2, 2), removeThese({0}), add(7, 7), moveTo(1, 0, 0)}},
    };
    for (const Case& c : cases) {
        PointsTable table;
        model::UndoHistory<PointsChange> history;
        // states[0] is the untouched table and states[k] the one after k edits, so n edits give n
        // + 1 states.
        std::vector<std::string> states{describe(table)};
        for (const Edit& edit : c.edits) {
            history.push(edit(table));
            states.push_back(describe(table));
        }
        for (size_t i = states.size() - 1; i > 0; --i) {
            // undo() hands out the step to revert and moves back by one. The loop calls it once
            // per edit, so the pointer is not null here; the call after the loop must return null.
            table.revert(*history.undo());
            ASSERT_EQ(describe(table), states[i - 1]) << c.name << " undo to " << i - 1;
        }
        EXPECT_EQ(history.undo(), nullptr);
        for (size_t i = 1; i < states.size(); ++i) {
            // Redo begins at the untouched table that the undo loop ended on.
            table.apply(*history.redo());
            ASSERT_EQ(describe(table), states[i]) << c.name << " redo to " << i;
        }
        EXPECT_EQ(history.redo(), nullptr);
    }
}

TEST(PointsTable, SeriesStartAsSeriesOneAndCountOnWithTheirOwnColours) {
    PointsTable table;
    EXPECT_TRUE(table.isDefault());
    // Nine more beside the one a new table has; each new series becomes the current one, hence
    // index 9 below.
    for (int i = 0; i < 9; ++i) table.newSeries();
    ASSERT_EQ(table.series().size(), 10u);
    EXPECT_EQ(table.series()[0].name, "Series 1");
    EXPECT_EQ(table.series()[9].name, "Series 10");
    EXPECT_EQ(table.currentSeries(), 9u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(table.series()[i].colour, i);
    EXPECT_EQ(table.series()[8].colour, 0);  // the palette comes round again
    // A new point joins the current series, not the first.
    table.add({1, 1});
    EXPECT_EQ(table.points()[0].series, 9u);
    EXPECT_FALSE(table.isDefault());
}

TEST(PointsTable, AddSelectsOnlyTheNewPointAndDeleteTakesTheSelection) {
    PointsTable table;
    table.add({1, 1});
    table.add({2, 2});
    // Each add replaces the selection, so index 0 is no longer in it.
    EXPECT_EQ(table.selectedIndices(), std::vector<size_t>{1});
    table.selectAll();
    // Replaces the selection of all points as well; only index 0 remains, and deleting it leaves
    // the point (2, 2).
    table.select({0, 7});  // beyond the table: ignored
    EXPECT_EQ(table.selectedIndices(), std::vector<size_t>{0});
    table.removeSelected();
    ASSERT_EQ(table.points().size(), 1u);
    EXPECT_EQ(table.points()[0].at.x, 2);
}

TEST(UndoHistory, ANewChangeDropsTheRedoTailAndTheCapDropsTheOldest) {
    PointsTable table;
    model::UndoHistory<PointsChange> history(100);
    // 150 steps into a history of 100: the steps for points 0 to 49 are dropped, but the points
    // stay in the table.
    for (int i = 0; i < 150; ++i) history.push(table.add({Extended(i), 0}));
    EXPECT_EQ(history.size(), 100u);
    int undone = 0;
    while (const PointsChange* step = history.undo()) {
        table.revert(*step);
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(table.points().size(), 50u);  // the first 50 adds are beyond the history

    // One step of the 100 is redone. The push then discards the other 99, leaving the redone step
    // and the new one.
    table.apply(*history.redo());
    history.push(table.add({-1, -1}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.size(), 2u);
}

// A step keeps what changed, not the table: 100 steps on a 1000-point table
// (adds, moves, a removal of ten, renames) stay far below a megabyte.
TEST(UndoHistory, HundredPointStepsOnAThousandPointTableStaySmall) {
    PointsTable table;
    // These adds are not pushed, so that the history measures only the 100 steps below.
    for (int i = 0; i < 1000; ++i) table.add({Extended(i), Extended(i)});
    model::UndoHistory<PointsChange> history;
    for (int i = 0; i < 100; ++i) {
        switch (i % 4) {
            case 0: history.push(table.add({1, 2})); break;
            case 1: history.push(table.move(size_t(i), {3, 4})); break;
            case 2:
                // The 25 removals take 250 points and the 25 adds bring 25, so at least 775 remain
                // and every index used here and in the moves stays valid.
                table.select({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
                history.push(table.removeSelected());
                break;
            default: history.push(table.rename(0, "A longer series name than the default")); break;
        }
    }
    // This allows 1024 bytes a step on average; a copy of the table in every step would go far
    // beyond it.
    EXPECT_LT(history.byteCount(), 100u * 1024);
}

}  // namespace
