#pragma once
// A running Velmora on the headless desktop, and the user's hands on it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "io/Handoff.h"
#include "platform/headless/HeadlessDesktop.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTestAccess.h"
#include "unit/io_testing.h"

using Window = ui::MainWindowTestAccess;
using ui::PointerState;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::resetDesktop();
        desk().environment["APPDATA"] = appData.path().string();
        desk().screenPixel = [](int x, int y) { return static_cast<uint32_t>(0xC0C0C0 ^ ((x * 3 + y * 5) & 0x0F0F0F)); };
    }
    void TearDown() override { stop(); }

    headless::Desktop& desk() { return headless::desktop(); }

    // Starts the program as the user would, after the test set up the desktop.
    Window& start() {
        mainWindow = std::make_unique<ui::MainWindow>();
        return window.emplace(*mainWindow);
    }
    // Ends it as "&Exit" does, past the message loop: the main window goes.
    void stop() {
        window.reset();
        mainWindow.reset();
    }
    Window& startAndCapture() {
        start();
        window->trayMenu().capture->click();
        return *window;
    }

    void press(int x, int y, bool shift = false, platform::MouseButton b = platform::MouseButton::Left) {
        mainWindow->onMouseDown(b, shift, x, y);
    }
    // The mouse takes the system pointer along, and the window then hears of it.
    void move(int x, int y, bool shift = false) {
        if (window) desk().cursor = window->nativeWindow().clientToScreen({x, y});
        mainWindow->onMouseMove(shift, x, y);
    }
    void release(int x, int y, bool shift = false, platform::MouseButton b = platform::MouseButton::Left) {
        mainWindow->onMouseUp(b, shift, x, y);
    }
    void drag(int x0, int y0, int x1, int y1, bool shift = false) {
        move(x0, y0);
        press(x0, y0, shift);
        move(x1, y1, shift);
        release(x1, y1, shift);
    }
    void doubleClick() { mainWindow->onDoubleClick(); }
    void wheel(int delta) { mainWindow->onMouseWheel(delta); }
    void paint() { mainWindow->onPaint(); }
    // A key, then the message loop's next turn, which brings the mouse move
    // of an arrow key: a test that looks between the two calls onKeyDown.
    void key(int vk, bool ctrl = false) { keyDown(vk, false, ctrl); }
    void keyDown(int vk, bool shift, bool ctrl) {
        mainWindow->onKeyDown(vk, shift, ctrl);
        headless::deliverPointerMoves();
    }
    // Marks an axis through the context menu and drags it from a to b.
    void drawXAxis(int x0, int y0, int x1, int y1) {
        window->contextMenu().xAxis.mark->click();
        drag(x0, y0, x1, y1);
    }
    void drawYAxis(int x0, int y0, int x1, int y1) {
        window->contextMenu().yAxis.mark->click();
        drag(x0, y0, x1, y1);
    }

    // A change the user makes without touching anything a test looks at:
    // "Set font", answered with the font the chart already has.
    void makeUnsavedChange() {
        desk().fontDialogAnswers = {window->chart().labelFont};
        window->contextMenu().setFont->click();
    }
    // "Save as..." into the test's folder. The window then swallows the next
    // left press, as after every chart file dialog.
    std::string saveAs(const std::string& name) {
        desk().saveDialogAnswers = {appData.file(name)};
        window->contextMenu().saveAs->click();
        return appData.file(name);
    }
    // "Save chart" of a chart saved before: no dialog.
    void saveAgain() { window->contextMenu().saveChart->click(); }

    // A second start hands a path over: it waits in the window until the
    // main loop's next turn with no modal run open.
    void handOver(const std::string& path) { headless::receiveCopyData(io::handoffPayload(path)); }
    void turnMessageLoop() { headless::messageLoopTurn(); }

    const platform::Bitmap& frame() { return desk().window.lastFrame; }

    iotest::TempFolder appData;
    std::unique_ptr<ui::MainWindow> mainWindow;
    std::optional<Window> window;
};
