#pragma once
// Calibrating with one command: the axes of the chart under the pointer are
// found in the picture and their tick labels read, and each axis found is
// set from them; an axis that is not found is left exactly as it was.
#include <functional>
#include <optional>
#include <vector>

#include "axes/GlyphTemplates.h"
#include "ui/ChartSession.h"
#include "ui/LongWork.h"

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
    // system renders them; made again only when the label font changes.
    class SystemFaces : public axes::TemplateSource {
    public:
        const axes::TemplateSource& forLabelFont(const platform::Font& labelFont);
        std::vector<axes::TemplateFace> faces() const override { return faces_; }

    private:
        std::optional<platform::Font> madeFor_;
        std::vector<axes::TemplateFace> faces_;
    };

    ChartSession& session_;
    LongWork& longWork_;
    Actions actions_;
    SystemFaces systemFaces_;
};

}  // namespace ui
