#pragma once
// The value editor that opens over an axis value label.
#include "model/extended.h"
#include "platform/Window.h"

namespace ui {

// Where the editor opens for a wish to put its top-left corner at the
// screen point wanted: there, or moved the least to lie inside the work area
// of the monitor under that point, so that the text typed is seen.
platform::Point valueEditorPlace(platform::Point wanted);

// Shows the editor with its top-left corner at the paint-box point (x, y) of
// window (kept inside the work area), preset with defaultValue as the labels show it; the typed number
// on Enter, defaultValue on Escape or for text that is no number.
Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue);

}  // namespace ui
