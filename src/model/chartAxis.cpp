/*
 * Keeps the two ends and the scale of a calibration axis consistent while they are edited.
 * Operations on values and scale check first and change the axis only if they pass, returning a
 * refusal otherwise; a position against the direction rule is dropped silently.
 */
#include "model/chartAxis.h"

#include <cmath>

CalibrationAxis::CalibrationAxis(bool aHorizontal) : horizontalAxis(aHorizontal) { ResetAxis(); }

void CalibrationAxis::ResetAxis() {
    logarithmic = false;
    // Must come before changeToLinAxis, which sets the values 0 and 1 only on an undefined axis.
    // The coordinates are kept.
    axisDefined = false;
    point[0].isSet = false;
    point[1].isSet = false;
    axisSymbol = horizontalAxis ? "X" : "Y";
    axisUnit.clear();
    changeToLinAxis();
}

void CalibrationAxis::changeToLinAxis() {
    if (!axisDefined) {
        point[0].value = 0;
        point[1].value = 1;
    }
    logarithmic = false;
}

AxisRefusal CalibrationAxis::changeToLogAxis() {
    // The negated form also refuses NaN, which fails each comparison.
    if (axisDefined && !(point[0].value > 0 && point[1].value > 0)) return {kLogValueMessage};
    if (!axisDefined) {
        point[0].value = 1;
        point[1].value = 10;
    }
    logarithmic = true;
    return {};
}

AxisRefusal CalibrationAxis::switchLogLin() {
    if (!isLogarithmic()) return changeToLogAxis();
    changeToLinAxis();
    return {};
}

// Skips the direction rule; setPoint can then pull either end away from the shared position.
void CalibrationAxis::setBothPoints(RealPoint aCoordinates) {
    point[0].coordinates = aCoordinates;
    point[1].coordinates = aCoordinates;
}

bool CalibrationAxis::acceptsPosition(uint8_t pointNr, RealPoint aCoordinates) const {
    const RealPoint& other = point[pointNr == 0 ? 1 : 0].coordinates;
    const Extended dx = std::fabs(other.x - aCoordinates.x);
    const Extended dy = std::fabs(other.y - aCoordinates.y);
    // Equal distances fail, and so do coincident ends: a horizontal axis accepts an offset of (10,
    // 4) but not (5, 5).
    return horizontalAxis ? dx > dy : dy > dx;
}

void CalibrationAxis::setPoint(uint8_t pointNr, RealPoint aCoordinates) {
    if (acceptsPosition(pointNr, aCoordinates)) point[pointNr == 0 ? 0 : 1].coordinates = aCoordinates;
}

void CalibrationAxis::moveAxis(int32_t x, int32_t y) {
    if (!axisDefined) return;
    for (AxisEnd& end : point) {
        if (!end.isSet) continue;
        end.coordinates.x += x;
        end.coordinates.y += y;
    }
}

AxisRefusal CalibrationAxis::setValue(uint8_t pointNr, Extended aValue) {
    if (!axisDefined) return {};
    if (logarithmic && !(aValue > 0)) return {kLogValueMessage};
    const Extended other = point[pointNr == 0 ? 1 : 0].value;
    // Also refuses NaN, which is neither below nor above the other value.
    if (!(aValue < other) && !(aValue > other)) return {kEqualValuesMessage};
    point[pointNr == 0 ? 0 : 1].value = aValue;
    return {};
}
