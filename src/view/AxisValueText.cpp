/*
 * Chooses the text of a value or a resolution by whether its axis shows numbers or moments.
 */
#include "view/AxisValueText.h"

#include <cmath>

#include "model/Calendar.h"
#include "model/TimeFormatting.h"
#include "view/formatDuration.h"
#include "view/formatValue.h"

namespace {

// Far enough beyond the year 9999 for any moment the calendar can split.
constexpr Extended kDateSecondsLimit = 400000000000.0L;

}  // namespace

std::string axisValueText(Extended value, const model::AxisKind& kind) {
    if (!kind.dateTime) return formatValue(value);
    // The first two tests keep NaN, infinities and huge values from the calendar check; whatever
    // fails a test is shown as a day number.
    if (std::isfinite(value) && std::fabs(value) < kDateSecondsLimit && model::isInSpreadsheetYears(value))
        return model::formatTime(value, kind.display);
    return formatValue(model::dayNumberFromSeconds(value));
}

std::string resolutionText(Extended resolution, const model::AxisKind& kind) {
    return kind.dateTime ? formatDuration(resolution) : formatResolution(resolution);
}
