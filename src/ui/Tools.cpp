// The Tools menu: the magnifier at the pointer, the resolution of the point
// texts and snapping to strokes, kept in the settings file.
#include "ui/MainWindowParts.h"

namespace ui {

void MainWindow::addToolsMenu() {
    ContextMenu& c = contextMenu_;
    c.tools = &c.root.add("Tools");
    c.magnifier = addCheckItem(*c.tools, "Magnifier\tM", Command::magnifier);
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

}  // namespace ui
