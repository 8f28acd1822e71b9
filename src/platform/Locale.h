#pragma once
#include <array>
#include <string>

namespace platform {

// The decimal separator of the user's locale settings.
char decimalSeparator();

// The order of day, month and year in the locale's short date, and the
// character between them.
enum class DateOrder { dayMonthYear, monthDayYear, yearMonthDay };
struct ShortDateFormat {
    DateOrder order = DateOrder::monthDayYear;
    char separator = '/';
};
ShortDateFormat shortDateFormat();

// The locale's names of the months, January first, in UTF-8: in full and
// abbreviated.
using MonthNames = std::array<std::string, 12>;
MonthNames monthNames();
MonthNames abbreviatedMonthNames();

}  // namespace platform
