#include "model/chartAxis.h"

#include "platform/Dialogs.h"

TAxis::TAxis(bool aHorizontal) : horizontalAxis(aHorizontal) { ResetAxis(); }

void TAxis::ResetAxis() {
    logarythmicAxis = false;
    axisDefined = false;
    point[0].isSet = false;
    point[1].isSet = false;
    axisSymbol = horizontalAxis ? "X" : "Y";
    axisUnit.clear();
    changeToLinAxis();
}

void TAxis::changeToLinAxis() {
    if (!axisDefined) {
        point[0].value = 0;
        point[1].value = 1;
    }
    logarythmicAxis = false;
}

void TAxis::changeToLogAxis() {
    if (axisDefined && !(point[0].value > 0 && point[1].value > 0)) {
        platform::showErrorMessage(kLogValueMessage);
        return;
    }
    if (!axisDefined) {
        point[0].value = 1;
        point[1].value = 10;
    }
    logarythmicAxis = true;
}

bool TAxis::switchLogLin() {
    if (isAxisLogarythmic())
        changeToLinAxis();
    else
        changeToLogAxis();
    return isAxisLogarythmic();
}

void TAxis::setBothPoints(TRealPoint aCoordinates) {
    point[0].coordinates = aCoordinates;
    point[1].coordinates = aCoordinates;
}

bool TAxis::acceptsPosition(uint8_t pointNr, TRealPoint aCoordinates) const {
    const TRealPoint& other = point[pointNr == 0 ? 1 : 0].coordinates;
    const Extended dx = std::fabs(other.x - aCoordinates.x);
    const Extended dy = std::fabs(other.y - aCoordinates.y);
    return horizontalAxis ? dx > dy : dy > dx;
}

void TAxis::setPoint(uint8_t pointNr, TRealPoint aCoordinates) {
    if (acceptsPosition(pointNr, aCoordinates)) point[pointNr == 0 ? 0 : 1].coordinates = aCoordinates;
}

void TAxis::moveAxis(int32_t x, int32_t y) {
    if (!axisDefined) return;
    for (TAxisPoint& end : point) {
        if (!end.isSet) continue;
        end.coordinates.x += x;
        end.coordinates.y += y;
    }
}

void TAxis::setValue(uint8_t pointNr, Extended aValue) {
    if (!axisDefined) return;
    if (logarythmicAxis && !(aValue > 0)) {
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

bool TAxis::isPositionInBounds(int32_t x, int32_t y, uint8_t valueNumber) const {
    const TRect& r = textBounds[valueNumber == 0 ? 0 : 1];
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}
