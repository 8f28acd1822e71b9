#pragma once
#include "model/chartAxis.h"

// a·x + b·y + c = 0 with (a, b) a unit normal.
struct TLine {
    Extended a = 0;
    Extended b = 0;
    Extended c = 0;
};

bool bothAxesDefined(const TAxis& xAxis, const TAxis& yAxis);

// Maps an image point to (X value, Y value) in the oblique system spanned by
// the two axes. Leaves result untouched unless both axes are defined; throws
// EMathError for axes that break the model's invariants (only a chart file
// can produce those).
void pointToValues(const TAxis& xAxis, const TAxis& yAxis, TRealPoint p, TRealPoint& result);

TLine lineThrough(TRealPoint p1, TRealPoint p2);
TLine parallelThrough(const TLine& line, TRealPoint p);
TRealPoint intersectLines(const TLine& line1, const TLine& line2);
Extended distance(TRealPoint p1, TRealPoint p2);
Extended dotProduct(TRealPoint u, TRealPoint v);
TRealPoint vectorBetween(TRealPoint p1, TRealPoint p2);
