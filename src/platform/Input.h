#pragma once
// What the mouse events do not carry: the Ctrl key's state while the
// current message is handled.
namespace platform {

bool controlKeyHeld();

}  // namespace platform
