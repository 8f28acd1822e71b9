/*
 * Opens the value editor at a paint-box point converted to screen coordinates and parses the typed
 * text.
 */
#include "ui/Unit2.h"

#include "platform/Forms.h"
#include "platform/Locale.h"
#include "ui/NumberParsing.h"
#include "ui/Unit1.h"
#include "view/formatValue.h"

Extended TForm2::inputValue(int X, int Y, Extended defaultValue) {
    const platform::Point topLeft = owner_.window->clientToScreen({X, Y});
    const auto text = platform::runValueEditor(topLeft, formatValue(defaultValue));
    // Returns the value itself, not its possibly rounded display text.
    if (!text) return defaultValue;
    return parseLocaleNumber(*text, platform::decimalSeparator()).value_or(defaultValue);
}
