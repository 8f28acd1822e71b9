#include "ui/AxesCommands.h"

#include <algorithm>
#include <string>

#include "axes/AxisFinder.h"
#include "platform/Dialogs.h"
#include "platform/Font.h"

namespace ui {

namespace {

// The rule of two different values must hold after every step, whatever
// the ends held before: the second end first takes a value that neither
// end is about to have.
AxisRefusal setValues(CalibrationAxis& axis, Extended first, Extended second) {
    Extended aside = 2;
    while (aside == axis.point[0].value || aside == first) aside += 1;
    for (const auto& [end, value] : {std::pair<uint8_t, Extended>{1, aside}, {0, first}, {1, second}})
        if (const AxisRefusal refusal = axis.setValue(end, value)) return refusal;
    return {};
}

// The system's own faces, and those of the programs that draw most charts
// on Windows.
constexpr const char* kSystemFaceNames[] = {"Segoe UI", "Calibri", "Arial", "Times New Roman"};

// Sets axis to the found one through the axis's own operations, so its
// rules hold; the reason, in the user's words, when it is not found or the
// axis refuses it, and then the axis is as it was.
std::optional<std::string> takeFoundAxis(CalibrationAxis& axis, const axes::FoundAxis& found) {
    if (!found.found) return std::string(found.declined);
    const char* name = axis.horizontalAxis ? "X" : "Y";
    CalibrationAxis taken = axis;
    taken.undefineAxis();
    taken.setBothPoints(found.ends[0].coordinates);
    if (!taken.acceptsPosition(1, found.ends[1].coordinates))
        return std::string("The ") + name + (axis.horizontalAxis ? " axis found is too steep." : " axis found is too flat.");
    taken.setPoint(1, found.ends[1].coordinates);
    taken.point[0].isSet = taken.point[1].isSet = true;
    taken.changeToLinAxis();
    taken.defineAxis();
    AxisRefusal refusal = setValues(taken, found.ends[0].value, found.ends[1].value);
    if (!refusal && found.logarithmic) refusal = taken.changeToLogAxis();
    if (refusal) return std::string("The ") + name + " axis was not set: " + refusal.message;
    axis = std::move(taken);
    return std::nullopt;
}

}  // namespace

const axes::TemplateSource& AxesCommands::SystemFaces::forLabelFont(const platform::Font& labelFont) {
    if (madeFor_ == labelFont) return *this;
    std::vector<platform::Font> fonts{labelFont};
    auto add = [&](const std::string& name) {
        if (std::any_of(fonts.begin(), fonts.end(), [&](const platform::Font& f) { return f.Name == name; })) return;
        fonts.push_back(platform::defaultFont());
        fonts.back().Name = name;
    };
    add(platform::defaultFont().Name);
    for (const char* name : kSystemFaceNames) add(name);
    faces_ = axes::RenderedTemplates(std::move(fonts)).faces();
    madeFor_ = labelFont;
    return *this;
}

void AxesCommands::findAxes(RealPoint pointer) {
    const platform::Bitmap& picture = session_.document.picture.bitmap;
    if (picture.empty()) return;
    axes::FindOptions options;
    options.extraFaces = &systemFaces_.forLabelFont(session_.document.labelFont);
    axes::FoundAxes found;
    longWork_.run("Finding the axes",
                  [&](const trace::WorkHooks& hooks) { found = axes::findAxes(picture, pointer, hooks, options); });
    actions_.requestRedraw();  // without the progress
    if (found.cancelled) return;
    model::ChartDocument& chart = session_.document;
    struct Target {
        CalibrationAxis& axis;
        model::AxisKind& kind;
        const axes::FoundAxis& found;
    };
    std::string reasons;
    for (const Target& t : {Target{chart.xAxis, chart.axisKinds.x, found.x}, {chart.yAxis, chart.axisKinds.y, found.y}}) {
        if (const std::optional<std::string> reason = takeFoundAxis(t.axis, t.found)) {
            reasons += (reasons.empty() ? "" : "\n") + *reason;
        } else {
            t.kind = model::AxisKind{};  // the labels were read as numbers
            session_.modified = true;
        }
    }
    if (reasons.empty()) return;
    actions_.redrawNow();
    platform::showErrorMessage(reasons);
}

}  // namespace ui
