/*
 * Does the value editor's work for a window passed in, without needing TForm1.
 */
#include "ui/ValueEditor.h"

#include "platform/Forms.h"
#include "platform/Locale.h"
#include "ui/NumberParsing.h"
#include "view/formatValue.h"

namespace ui {

Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue) {
    const platform::Point topLeft = window.clientToScreen({x, y});
    const auto text = platform::runValueEditor(topLeft, formatValue(defaultValue));
    if (!text) return defaultValue;
    // Unparsable text ends like Escape, so callers cannot tell either from an unchanged value.
    return parseLocaleNumber(*text, platform::decimalSeparator()).value_or(defaultValue);
}

}  // namespace ui
