/*
 * Runs a calibration axis through its life without any window: the state it starts in, the switch
 * between linear and logarithmic, new values, placed and moved ends, and the reset. Operations
 * that may refuse go through the fixture's wrappers, which hand the returned refusal to one list
 * of messages; a test then checks that list together with the axis's fields. An empty list only
 * says that nothing was refused, not that a value was stored.
 */
#include <gtest/gtest.h>

#include "model/chartAxis.h"

namespace {

using Messages = std::vector<std::string>;

// The operations that may refuse are run through the fixture, which keeps
// the messages of their refusals in the order they came.
class AxisTest : public ::testing::Test {
protected:
    const Messages& messages() const { return refusals; }
    void record(AxisRefusal refusal) {
        // A refusal tests true only when the operation was turned down, so successes leave no
        // entry and the list can be compared whole.
        if (refusal) refusals.push_back(refusal.message);
    }
    // True when the axis is logarithmic afterwards.
    bool switchLogLin(CalibrationAxis& axis) {
        record(axis.switchLogLin());
        return axis.isLogarithmic();
    }
    void setValue(CalibrationAxis& axis, uint8_t end, Extended value) { record(axis.setValue(end, value)); }

    Messages refusals;

    // Writes the fields directly, so the rules of setPoint and setValue are not applied to these
    // ends and values. The ends lie 200 apart along the axis and 20 across it: (100, 100) to (300,
    // 120) when horizontal, to (120, 300) when vertical.
    static CalibrationAxis definedAxis(bool horizontal, Extended v0, Extended v1, bool log = false) {
        CalibrationAxis axis(horizontal);
        axis.point[0] = {{100, 100}, v0, true};
        axis.point[1] = {{horizontal ? 300.0L : 120.0L, horizontal ? 120.0L : 300.0L}, v1, true};
        axis.logarithmic = log;
        axis.defineAxis();
        return axis;
    }
};

TEST_F(AxisTest, NewAxesStartLinearUndefinedWithDefaultSymbols) {
    CalibrationAxis x(true), y(false);
    EXPECT_EQ(x.axisSymbol, "X");
    EXPECT_EQ(y.axisSymbol, "Y");
    for (const CalibrationAxis* a : {&x, &y}) {
        EXPECT_TRUE(a->axisUnit.empty());
        EXPECT_FALSE(a->logarithmic);
        EXPECT_FALSE(a->axisDefined);
        EXPECT_FALSE(a->point[0].isSet);
        EXPECT_FALSE(a->point[1].isSet);
        EXPECT_EQ(a->point[0].value, 0);
        EXPECT_EQ(a->point[1].value, 1);
        // The label rectangles the file keeps are all zero (see LabelAreas).
        EXPECT_EQ(a->textBounds[0], (platform::Rect{}));
        EXPECT_EQ(a->textBounds[1], (platform::Rect{}));
    }
    EXPECT_TRUE(x.horizontalAxis);
    EXPECT_FALSE(y.horizontalAxis);
}

// With no axis defined there are no user's values to keep: the switch replaces 0 and 1 by 1 and
// 10, and the way back restores 0 and 1. The 0 at end 0 therefore causes no refusal here, as it
// does on a defined axis.
TEST_F(AxisTest, SwitchOnUndefinedAxisResetsValues) {
    CalibrationAxis axis(true);
    EXPECT_TRUE(switchLogLin(axis));
    EXPECT_EQ(axis.point[0].value, 1);
    EXPECT_EQ(axis.point[1].value, 10);
    EXPECT_FALSE(switchLogLin(axis));
    EXPECT_EQ(axis.point[0].value, 0);
    EXPECT_EQ(axis.point[1].value, 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(AxisTest, SwitchOnDefinedAxisKeepsValuesOrRefuses) {
    // 0 has no logarithm, so the switch must be refused and leave both the scale and the values as
    // they were.
    CalibrationAxis refused = definedAxis(true, 0, 100);
    EXPECT_FALSE(switchLogLin(refused));
    EXPECT_EQ(messages(), Messages{kLogValueMessage});
    EXPECT_FALSE(refused.logarithmic);
    EXPECT_EQ(refused.point[0].value, 0);
    EXPECT_EQ(refused.point[1].value, 100);

    CalibrationAxis accepted = definedAxis(true, 2, 100);
    EXPECT_TRUE(switchLogLin(accepted));
    EXPECT_EQ(accepted.point[0].value, 2);
    EXPECT_EQ(accepted.point[1].value, 100);
    EXPECT_FALSE(switchLogLin(accepted));  // back to linear keeps them too
    EXPECT_EQ(accepted.point[0].value, 2);
    EXPECT_EQ(accepted.point[1].value, 100);
    // The one message is still that of the first axis; neither switch of the second added any.
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(AxisTest, SetValueRefusals) {
    struct Case {
        bool log;
        uint8_t end;
        Extended value;
        const char* message;  // nullptr: stored
    };
    // Each case starts from an axis holding 2 at end 0 and 5 at end 1. Values may run downwards,
    // as 0 or -3 at end 1 does on a linear axis; a logarithmic one takes 0.5, below 1 but
    // positive.
    const Case cases[] = {
        {false, 0, 5, kEqualValuesMessage},  // end 1 holds 5
        {false, 0, 2, nullptr},              // its own value again
        {false, 0, -7, nullptr},
        {false, 1, 0, nullptr},
        {false, 1, -3, nullptr},
        {true, 1, 0, kLogValueMessage},
        {true, 1, -3, kLogValueMessage},
        {true, 0, 5, kEqualValuesMessage},
        {true, 1, 0.5L, nullptr},
    };
    for (const Case& c : cases) {
        // The fixture lives through the whole loop, so messages of earlier cases would otherwise
        // be counted in this one.
        refusals.clear();
        CalibrationAxis axis = definedAxis(true, 2, 5, c.log);
        const Extended before = axis.point[c.end].value;
        setValue(axis, c.end, c.value);
        SCOPED_TRACE(testing::Message() << "log " << c.log << " end " << int(c.end) << " value " << double(c.value));
        if (c.message) {
            EXPECT_EQ(messages(), Messages{c.message});
            EXPECT_EQ(axis.point[c.end].value, before);
        } else {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(axis.point[c.end].value, c.value);
        }
    }
}

TEST_F(AxisTest, SetValueOnUndefinedAxisIsSilent) {
    CalibrationAxis axis(true);
    setValue(axis, 0, 1);  // equal to end 1, but nothing is tested
    // 42 clashes with nothing, yet it is dropped too: end 1 keeps its default 1.
    setValue(axis, 1, 42);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(axis.point[0].value, 0);
    EXPECT_EQ(axis.point[1].value, 1);
}

TEST_F(AxisTest, DirectionRuleIsStrict) {
    CalibrationAxis x(true), y(false);
    x.setBothPoints({100, 100});
    y.setBothPoints({100, 100});
    // Right after setBothPoints the other end's own position is refused.
    x.setPoint(1, {100, 100});
    y.setPoint(1, {100, 100});

    x.setPoint(1, {200, 150});
    EXPECT_EQ(x.point[1].coordinates.x, 200);
    EXPECT_EQ(x.point[1].coordinates.y, 150);
    // From (100, 100) this is 50 along and 100 across, and the next 100 each way. A horizontal
    // axis needs more along than across, so both leave the end at (200, 150).
    x.setPoint(1, {150, 200});  // steeper than 45 degrees
    x.setPoint(1, {200, 200});  // diagonal
    EXPECT_EQ(x.point[1].coordinates.x, 200);
    EXPECT_EQ(x.point[1].coordinates.y, 150);

    // The same place the horizontal axis took is refused here, 50 along against 100 across, and
    // the end stays where setBothPoints put it.
    y.setPoint(1, {200, 150});
    EXPECT_EQ(y.point[1].coordinates.x, 100);
    y.setPoint(1, {150, 200});
    EXPECT_EQ(y.point[1].coordinates.x, 150);
    EXPECT_EQ(y.point[1].coordinates.y, 200);
    y.setPoint(1, {0, 0});  // diagonal
    EXPECT_EQ(y.point[1].coordinates.y, 200);
    // The rule measures from the other end's stored place, set or not.
    EXPECT_FALSE(y.point[0].isSet);
    EXPECT_TRUE(messages().empty());
}

TEST_F(AxisTest, MoveAxisOnlyMovesPlacedEndsOfDefinedAxis) {
    CalibrationAxis axis(true);
    axis.point[0] = {{100, 100}, 0, true};
    axis.point[1] = {{300, 120}, 1, true};
    // Both ends are placed but the axis is not yet defined, so nothing moves.
    axis.moveAxis(-30, -40);
    EXPECT_EQ(axis.point[0].coordinates.x, 100);
    axis.defineAxis();
    // Cleared after defineAxis, so the axis is still defined while one end is not placed: end 0
    // goes to (70, 60), end 1 stays.
    axis.point[1].isSet = false;
    axis.moveAxis(-30, -40);
    EXPECT_EQ(axis.point[0].coordinates.x, 70);
    EXPECT_EQ(axis.point[0].coordinates.y, 60);
    EXPECT_EQ(axis.point[1].coordinates.x, 300);
}

TEST_F(AxisTest, ResetKeepsCoordinatesAndLabelRectangles) {
    // A vertical axis, to show that the symbol returns to the default of its own direction.
    CalibrationAxis axis = definedAxis(false, 3, 30, true);
    axis.axisSymbol = "T";
    axis.axisUnit = "s";
    axis.textBounds[1] = {1, 2, 3, 4};
    axis.ResetAxis();
    EXPECT_FALSE(axis.axisDefined);
    EXPECT_FALSE(axis.point[0].isSet);
    EXPECT_FALSE(axis.point[1].isSet);
    EXPECT_FALSE(axis.logarithmic);
    EXPECT_EQ(axis.axisSymbol, "Y");
    EXPECT_TRUE(axis.axisUnit.empty());
    EXPECT_EQ(axis.point[0].value, 0);
    EXPECT_EQ(axis.point[1].value, 1);
    EXPECT_EQ(axis.point[1].coordinates.y, 300);
    EXPECT_EQ(axis.textBounds[1], (platform::Rect{1, 2, 3, 4}));
}

}  // namespace
