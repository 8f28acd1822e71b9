// The main window's points: Ctrl + click and drag on the picture, the
// "Points" submenu's commands, the markers, the table window.
#include "ui/PointsCommands.h"

#include <utility>

#include "io/GridExport.h"
#include "io/PointsExport.h"
#include "io/WindowPlacementFile.h"
#include "platform/ClipboardText.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Locale.h"
#include "platform/System.h"
#include "ui/GridValuesInput.h"
#include "ui/MainWindowParts.h"
#include "ui/TracingCommands.h"
#include "ui/ViewPresenter.h"
#include "view/PointMarkers.h"

namespace ui {

// Everything up to and including the last backslash of the recent-files path is kept, so
// C:\data\recent.txt gives C:\data\PointsWindow.ini. With no backslash, find_last_of returns npos,
// npos + 1 wraps to 0, and the bare file name is left.
std::string pointsWindowPlacementPath() {
    std::string path = recentFilesListPath();
    return path.substr(0, path.find_last_of('\\') + 1) + "PointsWindow.ini";
}

PointsCommands::PointsCommands(platform::NativeWindow& owner, ChartSession& session, const ViewPresenter& presenter,
                               const TracingCommands& tracing, Actions actions)
    : owner_(owner), session_(session), presenter_(presenter), tracing_(tracing), actions_(std::move(actions)) {}

PointsCommands::~PointsCommands() = default;

// Hidden markers also stop being targets: press() looks for a hit only while they are shown, so
// Ctrl + click on a hidden point starts an add.
void PointsCommands::switchShowPoints() {
    showPoints_ = !showPoints_;
    actions_.requestRedraw();
}

// --- Pointer ----------------------------------------------------------------

bool PointsCommands::press(platform::Point at, bool pointerIdle) {
    // The flag is taken before any early return, so it lasts for one press at most, even if Ctrl
    // has been let go by then.
    const bool swallow = std::exchange(gesture_.swallowNext, false);
    // False hands the press back to the caller's own states, so a pending axis or crop takes
    // precedence over the points.
    if (!pointerIdle || !platform::controlKeyHeld()) return false;
    Gesture& g = gesture_;
    // The press is still claimed, so that release() finds a gesture to end and the caller does not
    // treat the click as its own.
    if (swallow) {
        g.kind = Gesture::Kind::swallow;
        return true;
    }
    // Ctrl + click on a value label edits it, as a plain click does.
    if (session_.document.display.showAxes && presenter_.labelAreas().containsAny(at.x, at.y)) return false;
    model::PointsTable& table = session_.document.points;
    const auto hit = showPoints_ ? view::markerAt(table, presenter_.viewport(), at) : std::nullopt;
    if (hit) {
        g.kind = Gesture::Kind::move;
        g.index = *hit;
        // The drag overwrites the point's position in the table, so the starting place has to be
        // kept here for release() to record the move.
        g.from = table.points()[*hit].at;
        table.select({*hit});
        changed();
    } else {
        g.kind = Gesture::Kind::add;
        // The position is fixed and snapped now, but the point enters the table only in release();
        // moving the pointer in between does not shift it.
        g.at = tracing_.snappedToStroke(presenter_.screenToImage(at.x, at.y));
    }
    return true;
}

// Writes straight into the document without snapping to the stroke. No step is recorded here;
// release() records the whole drag as one.
void PointsCommands::followDrag(platform::Point cursor) {
    session_.document.points.setPosition(gesture_.index, presenter_.screenToImage(cursor.x, cursor.y));
}

bool PointsCommands::move(platform::Point cursor) {
    if (!movingPoint()) return false;
    followDrag(cursor);
    actions_.requestRedraw();
    return true;
}

bool PointsCommands::release() {
    Gesture& g = gesture_;
    // The kind is reset before the branches run, so the gesture is over whichever one is taken.
    // Its index and positions stay readable.
    const Gesture::Kind kind = std::exchange(g.kind, Gesture::Kind::none);
    model::PointsTable& table = session_.document.points;
    switch (kind) {
        case Gesture::Kind::none:
            return false;
        case Gesture::Kind::add:
            record(table.add(g.at));
            break;
        case Gesture::Kind::move: {
            const RealPoint to = table.points()[g.index].at;
            // The comparison is exact: a press and release with no move between them only selects
            // the point and records nothing.
            if (to.x != g.from.x || to.y != g.from.y) record(model::PointMoved{g.index, g.from, to});
            break;
        }
        case Gesture::Kind::swallow:
            break;
    }
    return true;
}

// Adds nothing itself: it arms the flag that makes the next Ctrl press in press() a swallowed one.
bool PointsCommands::doubleClick() {
    if (!platform::controlKeyHeld()) return false;
    gesture_.swallowNext = true;
    return true;
}

// Drops a drag in progress as well as an armed swallow, since the gesture's index means something
// only for the table it was taken from.
void PointsCommands::forget() {
    gesture_ = {};
    refreshTable();
}

// --- Commands ---------------------------------------------------------------

void PointsCommands::changed() {
    refreshTable();
    actions_.requestRedraw();
}

void PointsCommands::refreshTable() {
    // The window exists only after the first showTable(); until then there is nothing to refresh.
    if (table_) table_->refresh();
}

void PointsCommands::addAt(RealPoint p) { record(session_.document.points.add(tracing_.snappedToStroke(p))); }

void PointsCommands::newSeries() { record(session_.document.points.newSeries()); }

void PointsCommands::deleteSelected() {
    // Without a selection nothing is recorded, so the command leaves no empty step.
    if (session_.document.points.selectedIndices().empty()) return;
    record(session_.document.points.removeSelected());
}

void PointsCommands::clear() {
    // The emptiness test comes first, so an empty table raises no question.
    if (session_.document.points.empty() || !platform::confirm("Remove all points?")) return;
    record(session_.document.points.clear());
}

// The markers belong to the view's composition, so that a pointer move
// compares no markers at all; those near the axes and the marked point are
// drawn again over them (see MainWindow::drawOverlays). The table's revision
// tells when they changed.
view::CompositionLayer PointsCommands::markersLayer() const {
    const model::PointsTable& table = session_.document.points;
    if (!showPoints_ || table.empty()) return {};
    // The drawing function holds the table by reference, so the layer must not be used after the
    // session's document is gone.
    return {table.revision(),
            [&table](platform::Bitmap& frame, const view::ViewState& view) { view::drawPointMarkers(frame, table, view); }};
}

// One day-number choice serves both axes, while each axis brings its own date flag. Copying, the
// CSV file and the grid all take their cells from here, so they agree.
io::AxisCells PointsCommands::cells() const {
    const model::AxisKinds& kinds = session_.document.axisKinds;
    const io::TimeCells time = dayNumbers_ ? io::TimeCells::dayNumber : io::TimeCells::dateTimeText;
    return {{kinds.x.dateTime, time}, {kinds.y.dateTime, time}};
}

namespace {

const platform::FileDialogOptions kCsvDialog{"CSV files (*.csv)|*.csv|Any file (*.*)|*.*", "", "csv"};

}  // namespace

void PointsCommands::copyValues() {
    const io::ChartDocument& chart = session_.document;
    platform::copyTextToClipboard(
        io::pointsTabText(chart.points, chart.xAxis, chart.yAxis, platform::decimalSeparator(), cells()));
}

void PointsCommands::exportCsv() {
    const auto fileName = platform::runSaveDialog(kCsvDialog);
    if (!fileName) return;
    const io::ChartDocument& chart = session_.document;
    io::writePointsCsvFile(*fileName, chart.points, chart.xAxis, chart.yAxis, cells());
}

void PointsCommands::exportGrid() {
    const io::ChartDocument& chart = session_.document;
    if (!bothAxesDefined(chart.xAxis, chart.yAxis)) return;  // the item is greyed then
    const model::DateLocale locale = model::systemDateLocale();
    model::GridValues grid;
    // The check also delivers the result: grid keeps what the last tested form produced, and its x
    // values build the table below.
    const auto refusal = [&](const platform::GridExportForm& form) {
        grid = gridValuesFrom(form, chart.axisKinds.x, locale);
        return grid.refusal;
    };
    const bool datesOffered = !chart.axisKinds.isDefault();
    // The choice is shared with the other exports, so it is loaded into the form before the dialog
    // and stored back only once the dialog is accepted. Cancelling leaves dayNumbers_ as it was.
    if (datesOffered) gridForm_.dayNumbers = dayNumbers_;
    if (!platform::runGridExportDialog(gridForm_, datesOffered, refusal)) return;
    if (datesOffered) dayNumbers_ = gridForm_.dayNumbers;
    const model::GridTable table = model::gridTable(chart.points, chart.xAxis, chart.yAxis, std::move(grid.x));
    // cells() reads dayNumbers_, so this has to follow the line that stores the dialog's choice.
    const io::GridTextOptions options{cells(), gridForm_.longForm};
    if (gridForm_.output == platform::GridExportForm::Output::clipboard) {
        platform::copyTextToClipboard(
            io::gridTabText(table, chart.points, chart.xAxis, chart.yAxis, options, locale.decimalSeparator));
        return;
    }
    const auto fileName = platform::runSaveDialog(kCsvDialog);
    if (fileName) io::writeGridCsvFile(*fileName, table, chart.points, options);
}

void PointsCommands::showTable() {
    // The window is built once and then kept; later calls only show it again, and the placement
    // store and starting trace step are handed over just this first time.
    if (!table_) {
        PlacementStore store{[] { return io::readWindowPlacement(pointsWindowPlacementPath()); },
                             [](const platform::Rect& b) { io::writeWindowPlacement(pointsWindowPlacementPath(), b); }};
        PointsWindow::Actions actions{
            [this] { actions_.asEvent([this] { actions_.requestRedraw(); }); },
            [this] { actions_.asEvent([this] { deleteSelected(); }); },
            [this](uint32_t series, std::string name) {
                // The inner function borrows series and name from this call, so asEvent has to run
                // it before returning; deferring it would leave dangling references.
                actions_.asEvent([&] { record(session_.document.points.rename(series, std::move(name))); });
            },
            actions_.traceStepChosen,
        };
        table_ = std::make_unique<PointsWindow>(owner_, session_.document, std::move(store), std::move(actions),
                                                tracing_.step());
    }
    table_->show();
}

}  // namespace ui
