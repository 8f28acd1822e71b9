#pragma once
// The value editor that opens over an axis value label.
#include <optional>

#include "model/TimeParsing.h"
#include "model/extended.h"
#include "platform/Window.h"

namespace ui {

// Shows the editor with its top-left corner at the paint-box point (x, y) of
// window, preset with defaultValue as the labels show it; the typed number
// on Enter, defaultValue on Escape or for text that is no number.
Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue);

// The same on a date and time axis, preset with the moment as its labels
// show it: what was typed on Enter, read with the system's locale; nothing
// on Escape. A text in none of the accepted forms gives nothing and shows
// them in the error message box.
std::optional<model::TimeReading> inputTime(const platform::NativeWindow& window, int x, int y, Extended defaultValue,
                                            const model::TimeDisplay& display);

}  // namespace ui
