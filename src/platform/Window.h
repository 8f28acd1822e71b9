#pragma once
// The native window behind the program's main window: one client area that
// acts as the paint box. The backend turns native messages into these
// events; the UI's handlers catch their own exceptions (nothing may cross a
// native callback).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };
enum class CursorShape { Cross, Arrow, IBeam, Wait };
enum class BorderStyle { None, Sizeable };

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void onPaint() = 0;
    // A double click arrives as press, release, double click, press, release.
    virtual void onMouseDown(MouseButton button, bool shift, int x, int y) = 0;
    virtual void onMouseMove(bool shift, int x, int y) = 0;
    // The pointer has left the client area (a move brings it back).
    virtual void onMouseLeave() = 0;
    virtual void onMouseUp(MouseButton button, bool shift, int x, int y) = 0;
    virtual void onDoubleClick() = 0;
    virtual void onMouseWheel(int delta) = 0;  // raw units, 120 per notch; positive away from the user
    virtual void onKeyDown(int virtualKey, bool shift, bool ctrl) = 0;
    // A close request (close box, Alt+F4, system close, or close()). True lets
    // the window be destroyed, which ends the message loop.
    virtual bool onCloseRequest() = 0;
    // A hand-off from a second start (WM_COPYDATA). The backend keeps it
    // until the main message loop runs with no modal run open, and of those
    // that arrive meanwhile delivers only the latest (see WaitingHandoff).
    virtual void onCopyData(const uint8_t* data, uint32_t byteCount) = 0;
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual Rect bounds() const = 0;  // outer rectangle, border included
    virtual void setBounds(const Rect& outer) = 0;
    virtual Size clientSize() const = 0;  // the paint box
    virtual BorderStyle borderStyle() const = 0;
    virtual void setBorderStyle(BorderStyle style) = 0;  // keeps the outer bounds
    virtual bool visible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setCursor(CursorShape shape) = 0;
    virtual void present(const Bitmap& frame) = 0;  // copied to the client area at (0, 0)
    // Copies only these parts of the frame (client pixels, clipped to the
    // frame) to the same places: what changed since the last present.
    virtual void presentParts(const Bitmap& frame, const std::vector<Rect>& parts) = 0;
    // Front of the window order, keyboard focus, SetForegroundWindow.
    virtual void bringToFront() = 0;
    virtual Point clientToScreen(Point client) const = 0;
    // Moves the system pointer to a client point. The window then gets the
    // mouse move a real move would bring, so that a drag in progress follows.
    virtual void movePointer(Point client) = 0;
    // Whether onMouseLeave is wanted. Off by default: watching costs the
    // native system wake-ups while the pointer rests over the window.
    virtual void watchPointerLeaving(bool wanted) = 0;
    virtual void close() = 0;  // a close request; see onCloseRequest
    virtual uintptr_t nativeHandle() const = 0;
};

// Creates the main window's native window, hidden, sizeable, with the
// cross-hair cursor, registered under className.
std::unique_ptr<NativeWindow> createNativeWindow(const std::string& className, const std::string& caption,
                                                 WindowEvents& events);

// Runs the message loop until the main window has been destroyed. Between
// two messages it delivers a waiting hand-off.
void runMessageLoop();

}  // namespace platform
