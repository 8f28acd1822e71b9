/*
 * Turns a paint-box point into screen coordinates, runs the editor there and reads the text it
 * gives back. An unreadable number falls back to the default, while an unreadable time gives
 * nothing.
 */
#include "ui/ValueEditor.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Locale.h"
#include "ui/NumberParsing.h"
#include "view/AxisValueText.h"
#include "view/formatValue.h"

namespace ui {

Extended inputValue(const platform::NativeWindow& window, int x, int y, Extended defaultValue) {
    const platform::Point topLeft = window.clientToScreen({x, y});
    const auto text = platform::runValueEditor(topLeft, formatValue(defaultValue));
    if (!text) return defaultValue;
    return parseLocaleNumber(*text, platform::decimalSeparator()).value_or(defaultValue);
}

std::optional<model::TimeReading> inputTime(const platform::NativeWindow& window, int x, int y, Extended defaultValue,
                                            const model::TimeDisplay& display) {
    const platform::Point topLeft = window.clientToScreen({x, y});
    const auto text = platform::runValueEditor(topLeft, axisValueText(defaultValue, {true, display}));
    if (!text) return std::nullopt;
    // Parsing and message share one locale, so the forms listed are the ones that were tried.
    const model::DateLocale locale = model::systemDateLocale();
    auto reading = model::parseTime(*text, locale);
    // The message tells a rejected text from Escape, as both return nothing.
    if (!reading) platform::showErrorMessage(model::timeFormsMessage(locale));
    return reading;
}

}  // namespace ui
