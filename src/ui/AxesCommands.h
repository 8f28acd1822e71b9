#pragma once
// Calibrating with one command: the axes of the chart under the pointer are
// found in the picture and their tick labels read, and each axis found is
// set from them; an axis that is not found is left exactly as it was.
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "axes/GlyphTemplates.h"
#include "ui/ChartSession.h"
#include "ui/LongWork.h"

namespace axes {
struct FoundAxis;
}

namespace ui {

class AxesCommands {
public:
    struct Actions {
        std::function<void()> requestRedraw;
        std::function<void()> redrawNow;  // before a message, with the axes that were set
    };
    AxesCommands(ChartSession& session, LongWork& longWork, Actions actions)
        : session_(session), longWork_(longWork), actions_(std::move(actions)) {}

    // pointer: picture coordinates; outside the picture, the largest chart
    // in view is taken. The axes not set are named in one message with the
    // reasons; stopped by Escape, it changes nothing.
    void findAxes(RealPoint pointer);

private:
    // Besides the faces prepared at build time, labels are read with the
    // label font's face and those Windows programs draw charts with, as the
    // system renders them; made once for each label font.
    class SystemFaces : public axes::TemplateSource {
    public:
        const axes::TemplateSource& forLabelFont(const platform::Font& labelFont);
        std::vector<axes::TemplateFace> faces() const override { return faces_; }

    private:
        std::string madeFor_;
        std::vector<axes::TemplateFace> faces_;
    };

    ChartSession& session_;
    LongWork& longWork_;
    Actions actions_;
    SystemFaces systemFaces_;
};

// Sets axis to the found one through the axis's own operations, so its
// rules hold; the reason, in the user's words, when it is not found or the
// axis refuses it, and then the axis is as it was.
std::optional<std::string> takeFoundAxis(CalibrationAxis& axis, const axes::FoundAxis& found);

}  // namespace ui
