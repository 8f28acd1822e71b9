/*
 * Turns the texts of the export form into X values, or into a refusal that explains what could not
 * be read. readX reads an X as a number or a time, as the axis requires, for both ways of entry: a
 * typed list, or a range of start, step and end.
 */
#include "ui/GridValuesInput.h"

#include "ui/NumberParsing.h"

namespace ui {

namespace {

model::GridValues refused(std::string why) { return {{}, std::move(why)}; }

std::string unreadable(const std::string& text, const char* what) {
    return "\"" + text + "\" cannot be read as " + what + ".";
}

}  // namespace

model::GridValues gridValuesFrom(const platform::GridExportForm& form, const model::AxisKind& xKind,
                                 const model::DateLocale& locale) {
    // A time becomes its count of seconds, so the grid functions get plain numbers for either kind
    // of axis.
    const auto readX = [&](const std::string& text) -> std::optional<Extended> {
        if (!xKind.dateTime) return parseLocaleNumber(text, locale.decimalSeparator);
        const auto reading = model::parseTime(text, locale);
        return reading ? std::optional<Extended>(reading->seconds) : std::nullopt;
    };
    if (form.fromList) {
        model::GridValues grid = model::gridFromList(form.list, readX);
        // gridFromList words its own refusal; on a time axis the accepted ways to write a time are
        // added to it.
        if (!grid.refusal.empty() && xKind.dateTime) grid.refusal += "\n\n" + model::timeFormsMessage(locale);
        return grid;
    }
    const auto start = readX(form.start), end = readX(form.end);
    if (!start || !end) {
        // When both ends are unreadable, only the start is named.
        std::string why = !start ? unreadable(form.start, "the start") : unreadable(form.end, "the end");
        if (xKind.dateTime) why += "\n\n" + model::timeFormsMessage(locale);
        return refused(why);
    }
    if (!xKind.dateTime) {
        const auto step = parseLocaleNumber(form.step, locale.decimalSeparator);
        if (!step) return refused(unreadable(form.step, "the step"));
        return model::gridFromRange(*start, *step, *end);
    }
    // A month or a year has no fixed length in seconds, so a time step is not read through readX.
    const auto step = model::parseTimeStep(form.step, locale.decimalSeparator);
    if (!step)
        return refused(unreadable(form.step, "a step of time") +
                       " Steps are written as 30 s, 15 min, 6 h, 1 d, 2 w, 1 month or 1 y.");
    return model::gridFromTimeStep(*start, *step, *end);
}

}  // namespace ui
