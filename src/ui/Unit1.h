/*
 * Gathers in one object the state that the window's events share. Input arrives through the
 * platform::WindowEvents overrides; the handlers work on chart, viewState and editState, and a
 * redraw turns these into viewBitmap. For that, overlays collects the drawing steps and keptView
 * brings the bitmap up to date, repainting only the changed parts where it can. The dialogs come
 * later and are held by plain pointers, so attachDialogs has to run before one is opened.
 */
#pragma once
// The main window: it owns the chart and the whole view and interaction
// state, and turns window, menu, key and timer events into the operations of
// the model, the view and the files.
#include <memory>
#include <string>
#include <vector>

#include "model/valueMapping.h"
#include "platform/Menu.h"
#include "platform/Timer.h"
#include "platform/Tray.h"
#include "platform/Window.h"
#include "io/ChartFile.h"
#include "io/RecentFiles.h"
#include "ui/EditState.h"
#include "view/KeptComposition.h"
#include "view/OverlayList.h"
#include "view/Viewport.h"

class TForm2;
class TForm3;
class TForm5;

inline constexpr const char* kMainWindowClass = "VelmoraMainWindow_Created";

// APPDATA, a path delimiter, "Velmora\RecentFiles.txt".
std::string recentFilesListPath();

class TForm1 : public platform::WindowEvents {
public:
    TForm1();  // FormCreate
    ~TForm1() override;  // FormDestroy
    // An implicit copy would bind its xAxis and yAxis to the source's chart, and TForm2 keeps a
    // reference to this object, so there is no copying.
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The dialogs are created after the main window; the application hands
    // them over once they exist.
    void attachDialogs(TForm2* valueEditor, TForm3* about, TForm5* axisProperties);

    // --- Components ---------------------------------------------------------
    std::unique_ptr<platform::MainWindow> window;
    platform::MenuItem PopupMenu1;  // context menu of the picture
    platform::MenuItem PopupMenu2;  // tray menu
    platform::MenuItem *XAxis1{}, *Mark1{}, *Logaxis1{}, *Editsymbolandunit1{};
    platform::MenuItem *YAxis1{}, *Mark2{}, *Logaxis2{}, *Editsymbolandunit2{};
    platform::MenuItem *Setfont1{}, *Showhelp1{}, *Showaxes1{}, *Transparentbackground1{}, *Liveview1{};
    platform::MenuItem *About2{}, *Cropchart1{}, *Savechart1{}, *Saveas1{}, *Fullscreenwindowed1{};
    platform::MenuItem *Export1{}, *Copyimage1{};
    platform::MenuItem *Capture1{}, *Loadchart2{}, *Loadrecentchart2{}, *About1{}, *Exit1{}, *N1{};
    std::unique_ptr<platform::TrayIcon> TrayIcon1;
    // Declared after window, so member destruction ends the timer before the window.
    std::unique_ptr<platform::Timer> Timer1;

    bool closeTotally = false;
    int windowLeft = 0, windowTop = 0, windowWidth = 0, windowHeight = 0;

    // --- Chart and view state -----------------------------------------------
    io::ChartDocument chart;  // axes, marked point, stored options, label font, picture
    // An alias into chart, not a copy: editing the axis edits the document, and the reference
    // stays valid when chart is assigned as a whole. It needs chart declared before it.
    CalibrationAxis& xAxis = chart.xAxis;
    CalibrationAxis& yAxis = chart.yAxis;
    bool fullScreenOption = false;
    // keptView mends these pixels in place on later redraws, so anything drawn here outside it can
    // linger until that spot is composed again.
    platform::Bitmap viewBitmap;
    view::KeptComposition keptView;  // viewBitmap's composition between redraws
    // KeptComposition::update swaps this list with the one last shown, so after a redraw it holds
    // older steps and must be emptied before new ones are collected.
    view::OverlayList overlays;      // what the redraw in progress draws over the picture
    std::vector<std::string> helpLines;
    // Part of keptView's key. A whole-pixel pan at the same zoom, with no extra layer, shifts the
    // old pixels unless it is too large: at 1000 x 800, 100 pixels sideways gives 2 * 100 * 800 =
    // 160000, within 800000, and is shifted; 600 gives 960000 and is composed anew.
    view::ViewState viewState;
    TEditState editState = esIdle;
    int cursorX = 0, cursorY = 0;
    bool mouseMoved = false;
    bool panning = false;
    int panAnchorX = 0, panAnchorY = 0;
    TRect cropRect;
    std::string chartFileName;
    bool chartModified = false;
    int monitorIndex = 0;
    bool fullScreen = false;
    std::unique_ptr<io::RecentFilesList> recentFiles;

    // --- View (zoom, pan, composition) --------------------------------------
    void redrawView();
    void zoomIn() { zoomStep(true); }
    void zoomOut() { zoomStep(false); }
    void panView(int X, int Y);
    void clampOffsets();
    RealPoint screenToImage(int X, int Y) const;
    // Yields whole pixels where screenToImage yields real coordinates, so a point sent to the
    // screen and back may shift; positions to be kept belong in image coordinates.
    platform::Point imageToScreen(RealPoint p) const;
    void Timer1Timer();
    void FormMouseWheelUp() { zoomIn(); }
    void FormMouseWheelDown() { zoomOut(); }

    // --- Overlays -----------------------------------------------------------
    bool cursorOnAxisValue() const;

    // --- Pointer interaction ------------------------------------------------
    void PaintBox1MouseDown(platform::MouseButton button, bool shift, int X, int Y);
    void PaintBox1MouseMove(bool shift, int X, int Y);
    void PaintBox1MouseUp(platform::MouseButton button, bool shift, int X, int Y);
    void PaintBox1DblClick();
    void Mark1Click();
    void Mark2Click();
    void Cropchart1Click();
    void cropChart();

    // --- Commands and keys --------------------------------------------------
    void FormKeyDown(int virtualKey, bool shift, bool ctrl);
    void hideChart();
    void Exit1Click();
    void copyImageToClipboard();
    void Setfont1Click();
    void saveChart();
    void saveChartAs();
    void openChart();
    void exportView();

    // --- Capture and placement ----------------------------------------------
    void captureWithConfirm();
    void captureScreen();
    void captureNextMonitor();
    void captureMonitor(int Index);
    void goFullScreen(int Index);
    void applyOptions();
    void ExpandToFullScreen();
    void ShrinkToWindowed();
    void SetWindowOnCenter();

    // --- Chart files --------------------------------------------------------
    void loadChart(const std::string& fileName);
    // The name comes by reference: if a caller passes chartFileName itself, assigning that member
    // changes the argument too.
    void writeChartFile(const std::string& fileName);
    void RecentFileLoad(const std::string& FileSelected);

    // --- platform::WindowEvents ---------------------------------------------
    void onPaint() override;
    void onMouseDown(platform::MouseButton button, bool shift, int x, int y) override;
    void onMouseMove(bool shift, int x, int y) override;
    void onMouseUp(platform::MouseButton button, bool shift, int x, int y) override;
    void onDoubleClick() override;
    void onMouseWheel(int delta) override;
    void onKeyDown(int virtualKey, bool shift, bool ctrl) override;
    bool onCloseRequest() override;
    void onCopyData(const uint8_t* data, uint32_t byteCount) override;

private:
    void buildMenus();
    void zoomStep(bool in);
    void refreshLogAxisChecks();
    void resetChart();
    platform::Bounds currentMonitor();
    platform::Size pictureSize() const;
    void drawOverlays();
    void drawAxes();
    void drawAxisLabel(CalibrationAxis& axis, int end, platform::Point at, bool xAxisLabel, bool firstSide);
    void drawPointValues(RealPoint p);
    void drawCropFrame();
    void drawHelp();
    void addHelpLine(const std::string& text);
    // Serves both axes: axis is the one changed, other is read only, and drawState tells which
    // drawing mode the caller wants.
    void startAxis(CalibrationAxis& axis, const CalibrationAxis& other, bool shift, TEditState drawState);
    void finishAxis(CalibrationAxis& axis, TEditState markState);
    void editValueAt(int X, int Y);

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm5* Form5 = nullptr;
    // A member because a fine wheel can report less than a full notch per event, and the remainder
    // has to outlast the event.
    view::WheelAccumulator wheel;
};
