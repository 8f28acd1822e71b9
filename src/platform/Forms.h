#pragma once
// The small windows and the common dialogs. Each runs modally (a nested
// message loop in which the main window still paints) unless noted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Font.h"
#include "platform/Geometry.h"

namespace platform {

// The value editor: a borderless 121 × 21 right-aligned edit box (Tahoma,
// height -11) whose top-left corner is at screen point topLeft, filled with
// text, all selected. Enter gives the text; Escape gives nothing.
std::optional<std::string> runValueEditor(Point topLeft, const std::string& text);

// "Axis properties": "Symbol" and "Unit" edit boxes of at most 255
// characters, "OK" (default) and "Cancel". True for OK, with the edited
// texts written back (UTF-8). On OK, refusal is asked first: a text it
// returns is shown in the error message box and the dialog stays open with
// the texts as they are; an empty one lets OK close it.
using AxisTextsRefusal = std::function<std::string(const std::string& symbol, const std::string& unit)>;
bool runAxisPropertiesDialog(std::string& symbol, std::string& unit, const AxisTextsRefusal& refusal);

// "Export at X values": where a common grid's X values come from, a
// "Start", "Step" and "End" or a list typed or pasted ("List", one value a
// line), and how the table is written: "Long form (series, x, y)" and, only
// where datesOffered, "Dates as day numbers". "&Copy" (the default button)
// and "&Save CSV..." choose where it goes; "Cancel" gives false. Either
// button asks refusal first, as "Axis properties" does: a text it returns is
// shown in the error message box and the dialog stays open as it is.
struct GridExportForm {
    bool fromList = false;  // the list rather than start, step and end
    std::string start, step, end, list;
    bool longForm = false;
    bool dayNumbers = false;
    enum class Output : uint8_t { clipboard, csvFile } output = Output::clipboard;
};
using GridExportRefusal = std::function<std::string(const GridExportForm& form)>;
bool runGridExportDialog(GridExportForm& form, bool datesOffered, const GridExportRefusal& refusal);

// The About box: white, single fixed border with only the system-menu
// button, centred, client 251 × 193, caption "About", product name,
// maker, logo, version, a link label and "Close" (default button).
class AboutBox {
public:
    virtual ~AboutBox() = default;
    virtual void show() = 0;       // not modal
    virtual void showModal() = 0;  // returns when closed
    virtual void close() = 0;      // also ends a modal run
    virtual bool visible() const = 0;
};
struct AboutContent {
    std::string product, by, maker, version, linkText;
    std::function<void()> onLinkClick;
};
std::unique_ptr<AboutBox> createAboutBox(const AboutContent& content);

// The font dialog, preset with font; the chosen font on OK.
std::optional<Font> runFontDialog(const Font& font);

// The open and save dialogs. filter is "Text|pattern|Text|pattern";
// fileName the proposed name; defaultExtension without the dot. The chosen
// path on OK.
struct FileDialogOptions {
    std::string filter;
    std::string fileName;
    std::string defaultExtension;
};
std::optional<std::string> runOpenDialog(const FileDialogOptions& options);
std::optional<std::string> runSaveDialog(const FileDialogOptions& options);

}  // namespace platform
