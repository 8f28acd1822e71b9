// The Tools menu: the magnifier at the pointer, the resolution of the point
// texts, snapping to strokes, and placing the pointer from the keyboard.
#include <algorithm>

#include "platform/Menu.h"
#include "ui/EventEdge.h"
#include "ui/MainWindowParts.h"
#include "view/Nudge.h"

namespace ui {

void MainWindow::addToolsMenu() {
    ContextMenu& c = contextMenu_;
    c.tools = &c.root.add("Tools");
    c.magnifier = addCheckItem(*c.tools, "Magnifier", Command::magnifier);
    c.showResolution = addCheckItem(*c.tools, "Show resolution", Command::showResolution);
    c.snapToStrokes = addCheckItem(*c.tools, "Snap to strokes", Command::snapToStrokes);
}

// The choice is shown first and kept next: a settings file that cannot be
// written is reported, and the choice holds for this run.
void MainWindow::switchToolOption(bool ToolSettings::*option) {
    tools_.*option = !(tools_.*option);
    redrawView();
    writeToolSettings(settingsFilePath(), tools_);
}

// The keys move the system pointer, and its move does the rest, as a move
// of the mouse would. They start from where the system has the pointer, but
// a system that still shows it at one of the places the keys took it from
// or to has not caught up yet (keys pressed in quick succession, under Wine,
// where moves also come back late from the display): they go on from the
// last key's target. The pointer stays over the paint box, and keys pressed
// while it is elsewhere leave it there.
void MainWindow::nudgePointer(int stepsX, int stepsY) {
    const platform::Size client = window_->clientSize();
    platform::Point at = systemPointer();
    auto& path = pointer_->nudges;
    if (onNudgePath(at))
        at = path.back();
    else
        path.assign(1, at);
    if (at.x < 0 || at.y < 0 || at.x >= client.width || at.y >= client.height) return;
    const platform::Point aim = view::nudgedPointer(presenter_->viewport(), at, stepsX, stepsY);
    const platform::Point to{std::clamp(aim.x, 0, client.width - 1), std::clamp(aim.y, 0, client.height - 1)};
    // A held key repeats: the oldest places are let go.
    constexpr size_t kPlacesKept = 256;
    if (path.size() >= kPlacesKept) path.erase(path.begin(), path.begin() + kPlacesKept / 2);
    path.push_back(to);
    window_->movePointer(to);
}

bool MainWindow::onNudgePath(platform::Point p) const {
    return std::find(pointer_->nudges.begin(), pointer_->nudges.end(), p) != pointer_->nudges.end();
}

// A key that acts on the point under the pointer can come before the mouse
// move of the arrow key pressed just before it (under Wine the system sends
// that move later): the system already has the pointer there, and so does
// the user's eye, so the key takes the move first.
void MainWindow::catchUpWithNudge(bool shift) {
    if (pointer_->nudges.empty()) return;
    const platform::Point target = pointer_->nudges.back();
    if (pointer_->cursor == target || systemPointer() != target) return;
    handleMove(shift, target.x, target.y);
}

platform::Point MainWindow::systemPointer() const {
    const platform::Point screen = platform::cursorScreenPosition();
    const platform::Point origin = window_->clientToScreen({0, 0});
    return {screen.x - origin.x, screen.y - origin.y};
}

}  // namespace ui
