#pragma once
// The value editor that opens over an axis value label.
#include "model/extended.h"
#include "platform/Window.h"

namespace ui {

// Shows the editor with its top-left corner at the paint-box point (x, y) of
// window, preset with defaultValue as the labels show it; the typed number
// on Enter, defaultValue on Escape or for text that is no number.
Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue);

}  // namespace ui
