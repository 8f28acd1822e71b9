#pragma once
// The X values typed in "Export at X values", read as the X axis counts:
// numbers in the locale, or moments and steps of time on a date and time
// axis.
#include "model/CommonGrid.h"
#include "model/TimeAxis.h"
#include "model/TimeParsing.h"
#include "platform/Forms.h"

namespace ui {

// The grid, or in refusal why there is none, in the words the user is shown.
model::GridValues gridValuesFrom(const platform::GridExportForm& form, const model::AxisKind& xKind,
                                 const model::DateLocale& locale);

}  // namespace ui
