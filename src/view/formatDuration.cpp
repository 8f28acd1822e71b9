/*
 * Picks the unit by the magnitude of the duration, then formats the quotient to two digits and
 * appends the unit's name.
 */
#include "view/formatDuration.h"

#include <cmath>

#include "platform/Locale.h"
#include "view/formatValue.h"

std::string formatDurationWith(Extended seconds, char decimalSeparator) {
    struct Unit {
        Extended seconds;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    fpcheck::checked(seconds);
    // Needs the table ordered from largest to smallest; the entry of size 1 ends the scan. 11520 s
    // stops at h and gives "3.2 h".
    const Unit* unit = kUnits;
    while (unit->seconds > 1 && std::fabs(seconds) < unit->seconds) ++unit;
    return formatSignificantWith(seconds / unit->seconds, 2, decimalSeparator) + " " + unit->name;
}

std::string formatDuration(Extended seconds) { return formatDurationWith(seconds, platform::decimalSeparator()); }
