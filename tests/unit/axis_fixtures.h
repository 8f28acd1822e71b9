#pragma once
// A defined calibration axis with chosen ends and values, as a user leaves
// it after drawing it and typing the values.
#include "model/chartAxis.h"

namespace axistest {

inline CalibrationAxis makeAxis(bool horizontal, RealPoint e0, RealPoint e1, Extended v0, Extended v1,
                                bool log = false) {
    CalibrationAxis axis(horizontal);
    axis.point[0] = {e0, v0, true};
    axis.point[1] = {e1, v1, true};
    axis.logarithmic = log;
    axis.defineAxis();
    return axis;
}

}  // namespace axistest
