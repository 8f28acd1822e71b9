#pragma once
#include "model/chartAxis.h"

// a·x + b·y + c = 0 with (a, b) a unit normal.
struct Line {
    Extended a = 0;
    Extended b = 0;
    Extended c = 0;
};

bool bothAxesDefined(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis);

// Maps an image point to (X value, Y value) in the oblique system spanned by
// the two axes. Leaves result untouched unless both axes are defined; throws
// EMathError for axes that break the model's invariants (only a chart file
// can produce those).
void pointToValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p, RealPoint& result);

// The same pair on the axes' linear scales: the logarithm of the value on a
// logarithmic axis. Both axes must be defined.
RealPoint pointToScaleValues(const CalibrationAxis& xAxis, const CalibrationAxis& yAxis, RealPoint p);

Line lineThrough(RealPoint p1, RealPoint p2);
Line parallelThrough(const Line& line, RealPoint p);
RealPoint intersectLines(const Line& line1, const Line& line2);
Extended distance(RealPoint p1, RealPoint p2);
Extended dotProduct(RealPoint u, RealPoint v);
RealPoint vectorBetween(RealPoint p1, RealPoint p2);
