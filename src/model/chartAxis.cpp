#include "model/chartAxis.h"

#include "platform/Dialogs.h"

CalibrationAxis::CalibrationAxis(bool aHorizontal) : horizontalAxis(aHorizontal) { ResetAxis(); }

void CalibrationAxis::ResetAxis() {
    logarithmic = false;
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

void CalibrationAxis::changeToLogAxis() {
    if (axisDefined && !(point[0].value > 0 && point[1].value > 0)) {
        platform::showErrorMessage(kLogValueMessage);
        return;
    }
    if (!axisDefined) {
        point[0].value = 1;
        point[1].value = 10;
    }
    logarithmic = true;
}

bool CalibrationAxis::switchLogLin() {
    if (isLogarithmic())
        changeToLinAxis();
    else
        changeToLogAxis();
    return isLogarithmic();
}

void CalibrationAxis::setBothPoints(RealPoint aCoordinates) {
    point[0].coordinates = aCoordinates;
    point[1].coordinates = aCoordinates;
}

bool CalibrationAxis::acceptsPosition(uint8_t pointNr, RealPoint aCoordinates) const {
    const RealPoint& other = point[pointNr == 0 ? 1 : 0].coordinates;
    const Extended dx = std::fabs(other.x - aCoordinates.x);
    const Extended dy = std::fabs(other.y - aCoordinates.y);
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

void CalibrationAxis::setValue(uint8_t pointNr, Extended aValue) {
    if (!axisDefined) return;
    if (logarithmic && !(aValue > 0)) {
        platform::showErrorMessage(kLogValueMessage);
        return;
    }
    const Extended other = point[pointNr == 0 ? 1 : 0].value;
    if (!(aValue < other) && !(aValue > other)) {
        platform::showErrorMessage(kEqualValuesMessage);
        return;
    }
    point[pointNr == 0 ? 0 : 1].value = aValue;
}

bool CalibrationAxis::isPositionInBounds(int32_t x, int32_t y, uint8_t valueNumber) const {
    const TRect& r = textBounds[valueNumber == 0 ? 0 : 1];
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}
