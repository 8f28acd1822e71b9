#pragma once
// The main window: the native window, its menus and the edge of every
// event, wiring the parts that own the rest (the chart session, the view
// presenter, the pointer, points, tracing and axes commands, the placement
// and the desktop integration) and turning keys and menu items into commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "ui/Commands.h"
#include "ui/EventEdge.h"
#include "ui/LabelAreas.h"
#include "ui/MainMenus.h"
#include "ui/ToolSettings.h"

// The parts live in their own headers (see MainWindowTestAccess.h), so that
// a change to one recompiles the files that use it, not every one.
class CalibrationAxis;
struct AxisRefusal;
struct RealPoint;
namespace model {
struct AxisKind;
struct DisplayOptions;
}
namespace platform {
class Bitmap;
class Timer;
class TrayIcon;
struct FileDialogOptions;
}  // namespace platform
namespace io {
class RecentFilesList;
}

namespace ui {

class AboutSplash;
class AxesCommands;
class DesktopIntegration;
class LongWork;
class PointerController;
class PointsCommands;
class RecentFilesMenu;
class TracingCommands;
class ViewPresenter;
class WindowPlacement;
struct ChartSession;
struct DrawnLabels;
struct OverlayTarget;
struct PointerTracking;

inline constexpr const char* kMainWindowClass = "VelmoraMainWindow_Created";
inline constexpr const char* kProgramCaption = "Velmora";

// APPDATA, a path delimiter, "Velmora\RecentFiles.txt".
std::string recentFilesListPath();

class MainWindow final : public platform::WindowEvents {
public:
    // Creates the hidden window with its tray icon and menus, reads the
    // recent-files list, loads a chart named on the command line and shows
    // the About box as the splash.
    MainWindow();
    // Writes the recent-files list, last, as the program ends.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // platform::WindowEvents; each shows its own failure.
    void onPaint() override;
    void onMouseDown(platform::MouseButton button, bool shift, int x, int y) override;
    void onMouseMove(bool shift, int x, int y) override;
    void onMouseLeave() override;
    void onMouseUp(platform::MouseButton button, bool shift, int x, int y) override;
    void onDoubleClick() override;
    void onMouseWheel(int delta) override;
    void onKeyDown(int virtualKey, bool shift, bool ctrl) override;
    bool onCloseRequest() override;
    void onCopyData(const uint8_t* data, uint32_t byteCount) override;

private:
    friend class MainWindowTestAccess;

    CalibrationAxis& axis(Axis which);
    CalibrationAxis& xAxis();
    CalibrationAxis& yAxis();
    const CalibrationAxis& xAxis() const;
    const CalibrationAxis& yAxis() const;
    PointerTracking& pointer();
    const PointerTracking& pointer() const;

    // Commands and menus (MainWindow.cpp).
    void buildCommands();
    void buildMenus();
    platform::MenuItem* addItem(platform::MenuItem& parent, const char* caption, Command command);
    platform::MenuItem* addCheckItem(platform::MenuItem& parent, const char* caption, Command command);
    void addAxisMenu(AxisMenu& menu, const char* caption, Command mark, Command logScale, Command symbolAndUnit,
                     Command dateTime);
    // The check marks show the options and the axes' scales; nothing reads them.
    void refreshMenus();
    void runCommand(Command command, Modifiers held = {});
    void switchLogScale(Axis which);
    void switchDateTime(Axis which);
    model::AxisKind& axisKind(Axis which);
    void switchDisplayOption(bool model::DisplayOptions::*option);
    void switchToolOption(bool ToolSettings::*option);
    void showAbout();
    // An axis operation's refusal is shown in the error message box.
    static void showRefusal(AxisRefusal refusal);

    // The edge of one event: its work, then the one redraw that the work
    // asked for. Work that runs long may redraw to show its progress.
    template <typename Work>
    void atEventEdge(Work&& work) {
        runShowingFailures(std::forward<Work>(work));
        performRequestedRedraw();
        waitOnlyForWork();
    }
    // Something the user did (a press, a key, a menu command, a hand-off):
    // a failing redraw may show its box again.
    template <typename Work>
    void userAction(Work&& work) {
        redrawFailureShown_ = false;
        atEventEdge(std::forward<Work>(work));
    }

    // View: zoom, pan, composition (MainWindow.cpp). redrawView never
    // throws: a failure shows in the standard error box, at most once per
    // user action.
    void requestRedraw() { redrawRequested_ = true; }
    void performRequestedRedraw();
    void redrawView();
    void composeView();
    void zoomIn() { zoomStep(true); }
    void zoomOut() { zoomStep(false); }
    void zoomStep(bool in);
    void panView(int x, int y);
    void clampOffsets();
    void autoScroll();
    bool autoScrollHasWork();
    // A waiting program costs nothing: the auto-scroll timer runs only
    // while it has work, and the pointer's leaving is watched only for the
    // loupe (under Wine both wake the program many times a second).
    void waitOnlyForWork();
    RealPoint screenToImage(int x, int y) const;
    platform::Point imageToScreen(RealPoint p) const;

    // Overlays (OverlayDrawing.cpp). A pass over the view returns where it
    // drew the value labels.
    DrawnLabels drawOverlays(const OverlayTarget& target);
    void drawAxes(const OverlayTarget& target, DrawnLabels& labels);
    platform::Rect drawAxisLabel(const OverlayTarget& target, const CalibrationAxis& axis, const model::AxisKind& kind,
                                 int end, platform::Point at, bool xAxisLabel, bool firstSide);
    void drawPointValues(const OverlayTarget& target, RealPoint p, DrawnLabels& labels);
    void drawCropFrame(const OverlayTarget& target);
    // The help box's lines; none while it is hidden.
    std::optional<std::vector<std::string>> helpLines() const;
    void addPointerHelp(std::vector<std::string>& helpLines) const;

    // Tools (Tools.cpp).
    void addToolsMenu();

    // Points, tracing and the history (MainWindow.cpp).
    void buildPointsMenu();
    void settleHistory();
    void startNewHistory();
    void undoChange(bool redo);
    bool gestureInProgress() const;
    RealPoint pointerOnPicture() const;
    RealPoint snappedToStroke(RealPoint p) const;

    // Commands (MainWindow.cpp, ChartCommands.cpp).
    void hideChart();
    void hideWindow();  // with the points table
    void showWindow();
    void resetChart();
    void exitProgram();
    void copyImageToClipboard();
    void chooseLabelFont();
    void saveChart();
    void saveChartAs();
    void exportView();

    // Capture and placement (MainWindow.cpp).
    void captureWithConfirm();
    void captureScreen();
    void captureNextMonitor();
    void captureMonitor(int index);

    // Chart files and pictures as charts (ChartCommands.cpp, PictureOpening.cpp).
    void loadChart(const std::string& fileName);
    void writeChartFile(const std::string& fileName);
    void addRecentFile(const std::string& fileName);
    void openFileByContent(const std::string& path);  // command line, second start, drop
    void openChart();  // "&Load chart"
    void openImage();  // "Open &image..."
    // The file the dialog names, as a new chart.
    void openFromDialog(const platform::FileDialogOptions& options, void (MainWindow::*open)(const std::string&));
    void openImageFile(const std::string& path);
    void pasteImage();                                // "Paste image", Ctrl+V
    bool clipboardHasImage() const;
    void openDroppedFiles(const std::vector<std::string>& paths);
    void showPictureAsChart(platform::Bitmap&& picture);
    // What every new chart, read or made from a picture, starts with:
    // windowed, unchanged, with a history of its own; a chart read at zoom 1
    // centred, a picture whole.
    enum class NewChartView : uint8_t { centred, wholePicture };
    void showNewChart(NewChartView view);
    void showWholePicture();
    // The caption: "<file name> - Velmora" for a document from a file,
    // "Velmora" for one without (empty path).
    void showDocumentName(const std::string& path);

    void captureMonitorUnderPointer();  // the capture hotkey (DesktopIntegration.cpp)

    // The menus outlive everything that refers to their items, the window
    // everything that refers to it.
    std::unique_ptr<platform::NativeWindow> window_;
    ContextMenu contextMenu_;
    TrayMenu trayMenu_;
    std::unique_ptr<platform::TrayIcon> trayIcon_;
    std::unique_ptr<platform::Timer> autoScrollTimer_;
    std::unique_ptr<io::RecentFilesList> recentFiles_;
    std::unique_ptr<RecentFilesMenu> recentFilesMenu_;
    std::unique_ptr<AboutSplash> about_;
    std::unique_ptr<DesktopIntegration> desktop_;  // its hotkey and drop target refer to the window

    std::unique_ptr<ChartSession> session_;
    std::unique_ptr<ViewPresenter> presenter_;  // made with the window
    std::unique_ptr<PointerController> pointer_;  // made with the points
    std::unique_ptr<WindowPlacement> placement_;  // made with the window
    std::unique_ptr<LongWork> longWork_;        // made with the window
    std::unique_ptr<TracingCommands> tracing_;  // made with the view
    std::unique_ptr<AxesCommands> axes_;
    std::unique_ptr<PointsCommands> points_;    // made with the view
    ToolSettings tools_;     // the Tools menu's choices, kept in the settings file
    CommandAction commands_[static_cast<size_t>(Command::count)];
    std::optional<platform::Point> menuOpenedAt_;  // the pointer, while the context menu is open
    bool redrawRequested_ = false;  // by the event being handled
    bool exitRequested_ = false;  // the tray's "&Exit": the next close ends the program
    // A redraw that fails fails again on every paint and pointer move: its
    // box shows once per user action (see redrawView).
    bool redrawFailureShown_ = false;
};

}  // namespace ui
