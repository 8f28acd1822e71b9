#pragma once
// A running Velmora on the headless desktop, and the user's hands on it.
#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "unit/io_testing.h"
#include "platform/headless/HeadlessDesktop.h"
#include "ui/Unit1.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::resetDesktop();
        desk().environment["APPDATA"] = appData.path().string();
        desk().screenPixel = [](int x, int y) { return static_cast<uint32_t>(0xC0C0C0 ^ ((x * 3 + y * 5) & 0x0F0F0F)); };
    }
    void TearDown() override { app.reset(); }

    headless::Desktop& desk() { return headless::desktop(); }

    // Starts the program as the user would, after the test set up the desktop.
    TForm1& start() {
        app = std::make_unique<VelmoraApplication>();
        return form();
    }
    TForm1& form() { return app->mainForm(); }

    TForm1& startAndCapture() {
        start();
        form().captureWithConfirm();
        return form();
    }

    void press(int x, int y, bool shift = false, platform::MouseButton b = platform::MouseButton::Left) {
        form().onMouseDown(b, shift, x, y);
    }
    void move(int x, int y, bool shift = false) { form().onMouseMove(shift, x, y); }
    void release(int x, int y, bool shift = false, platform::MouseButton b = platform::MouseButton::Left) {
        form().onMouseUp(b, shift, x, y);
    }
    void drag(int x0, int y0, int x1, int y1, bool shift = false) {
        move(x0, y0);
        press(x0, y0, shift);
        move(x1, y1, shift);
        release(x1, y1, shift);
    }
    // Marks an axis through the context menu and drags it from a to b.
    void drawXAxis(int x0, int y0, int x1, int y1) {
        form().Mark1->click();
        drag(x0, y0, x1, y1);
    }
    void drawYAxis(int x0, int y0, int x1, int y1) {
        form().Mark2->click();
        drag(x0, y0, x1, y1);
    }
    void key(int vk, bool ctrl = false) { form().onKeyDown(vk, false, ctrl); }

    const platform::Bitmap& frame() { return desk().window.lastFrame; }

    iotest::TempFolder appData;
    std::unique_ptr<VelmoraApplication> app;
};
