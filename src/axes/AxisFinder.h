#pragma once
// Finds a chart's X and Y axes in a picture and reads their tick labels:
// the chart under the pointer, else the largest in view. Each axis is
// either found (two labelled ticks farthest apart whose readings agree with
// the progression the labels fit) or declined with the reason, in words
// the user is shown. An axis is never set from labels that do not give at
// least three agreeing readings.
#include <array>
#include <string>
#include <vector>

#include "axes/GlyphTemplates.h"
#include "model/chartAxis.h"
#include "platform/Bitmap.h"
#include "trace/WorkHooks.h"

namespace axes {

struct FoundEnd {
    RealPoint coordinates;  // picture coordinates, on the tick's centre line
    Extended value = 0;     // with the axis's factor and offset applied
    std::string text;       // the label as read (plain form, see GlyphReader)
};

struct FoundAxis {
    bool found = false;
    bool logarithmic = false;
    std::array<FoundEnd, 2> ends{};  // X: left to right; Y: bottom to top
    std::string scaleText;           // a factor or offset text read at the axis end, if any
    std::string face;                // the template face the labels were read with
    const char* declined = nullptr;  // when not found: why (one of the messages below)
    int agreeingLabels = 0;
};

struct FoundAxes {
    FoundAxis x, y;
    bool cancelled = false;  // stopped through the hooks: nothing found
};

inline constexpr const char* kNoXAxisLine = "No X axis line was found.";
inline constexpr const char* kNoYAxisLine = "No Y axis line was found.";
inline constexpr const char* kXLabelsUnread = "The X axis labels could not be read.";
inline constexpr const char* kYLabelsUnread = "The Y axis labels could not be read.";
inline constexpr const char* kXLabelsNoScale = "The X axis labels fit no linear or logarithmic scale.";
inline constexpr const char* kYLabelsNoScale = "The Y axis labels fit no linear or logarithmic scale.";
inline constexpr const char* kXTicksImprecise = "The X axis tick marks are too blurred to place the axis.";
inline constexpr const char* kYTicksImprecise = "The Y axis tick marks are too blurred to place the axis.";

struct FindOptions {
    // Further faces to read labels with (fonts rendered at run time); the
    // built-in faces are always tried.
    const TemplateSource* extraFaces = nullptr;
    double maxSkewDegrees = 4;
};

// pointer: picture coordinates; outside the picture (e.g. negative) for
// "the largest chart in view".
FoundAxes findAxes(const platform::Bitmap& picture, RealPoint pointer, const trace::WorkHooks& hooks = {},
                   const FindOptions& options = {});

}  // namespace axes
