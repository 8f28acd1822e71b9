// The locale's short date and month names from the real system.
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace platform;

// The user's own short date, set as the Region settings set it, and put
// back afterwards.
TEST(Locale, ShortDateOrderAndSeparatorOfTheUserLocale) {
    wchar_t original[80] = {};
    // Stops the test before anything is changed if the user's setting cannot be read, as there
    // would be nothing to put back.
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, original, 80), 0);
    struct Case {
        const wchar_t* picture;
        DateOrder order;
        char separator;
    };
    // The order follows the first appearance of the day, month and year letters. In the fourth
    // picture a blank follows each dot, and the dot alone is the separator. The last one opens
    // with quoted text, whose letters are no date fields.
    const Case cases[] = {
        {L"M/d/yyyy", DateOrder::monthDayYear, '/'},
        {L"dd.MM.yyyy", DateOrder::dayMonthYear, '.'},
        {L"d-M-yyyy", DateOrder::dayMonthYear, '-'},
        {L"yyyy. MM. dd.", DateOrder::yearMonthDay, '.'},
        {L"'Day' dd/MM/yy", DateOrder::dayMonthYear, '/'},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, c.picture));
        const ShortDateFormat format = shortDateFormat();
        EXPECT_EQ(format.order, c.order) << c.separator;
        EXPECT_EQ(format.separator, c.separator);
    }
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, original);
}

TEST(Locale, MonthNamesJanuaryFirst) {
    const MonthNames full = monthNames(), abbreviated = abbreviatedMonthNames();
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(full[i].empty()) << i;
        EXPECT_FALSE(abbreviated[i].empty()) << i;
    }
    wchar_t name[80] = {};
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SMONTHNAME3, name, 80), 0);
    // The names depend on the user's language, so the exact text is checked only where the system
    // itself says March; index 2 is the third month.
    if (std::wstring(name) == L"March") {
        EXPECT_EQ(full[2], "March");
    }
}
