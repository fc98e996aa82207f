/*
 * Tests IsDate and the month and year helpers against a clock set through
 * ScriptedInteractionScope, so results that depend on today are fixed for each test.
 */
#include <gtest/gtest.h>

#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"

using namespace store;

namespace {

QDateTime noonOn(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(12, 0)); }

}  // namespace

TEST(ToolsDates, IsDateAcceptsDayMonthYearOnly) {
    ScriptedInteractionScope scripted;
    scripted->setNow(noonOn(2024, 6, 15));
    struct Case {
        const char* text;
        bool date;
    };
    // A day and month alone are accepted and take the current year, but "1.2." with its trailing
    // dot and no year is not. A dot after a full year and spaces around the parts are allowed.
    const Case cases[] = {
        {"1.2.2020", true},   {"1.2.2020.", true},   {"1.2", true},         {" 01 . 02 . 2020 ", true},
        {"29.2", true},       {"1.2.", false},       {"31.02.2020", false}, {"1/2/2020", false},
        {"2020", false},      {"1.2.2020 x", false}, {"", false},           {"1.13.2020", false},
        {"0.1.2020", false},  {"1.2.12345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(ToolsDates, DayAndMonthTakeTheCurrentYear) {
    ScriptedInteractionScope scripted;
    scripted->setNow(noonOn(2023, 6, 15));
    EXPECT_FALSE(IsDate("29.2"));  // 2023 has no leap day
}

// 29 February tells which century a two-digit year landed in: 2000 is a leap year,
// 2100 is not. The window runs from 50 years back to 49 years ahead.
TEST(ToolsDates, TwoDigitYearsFollowTheWindowAroundToday) {
    struct Case {
        int thisYear;
        bool leapDay00;
    };
    // In 2050 the window is 2000 to 2099, so "00" is 2000 and 29 February exists. In 2051 the
    // window is 2001 to 2100, so "00" is 2100 and the date fails.
    const Case cases[] = {{2050, true}, {2051, false}};
    for (const Case& c : cases) {
        ScriptedInteractionScope scripted;
        scripted->setNow(noonOn(c.thisYear, 3, 1));
        EXPECT_EQ(IsDate("29.2.00"), c.leapDay00) << c.thisYear;
    }
}

TEST(ToolsDates, LastMonthInJanuaryIsDecember) {
    ScriptedInteractionScope scripted;
    scripted->setNow(noonOn(2025, 1, 10));
    EXPECT_EQ(ThisYear(), 2025);
    EXPECT_EQ(ThisMonth(), 1);
    EXPECT_EQ(LastMonth(), 12);
    EXPECT_EQ(LastYear(), 2024);

    scripted->setNow(noonOn(2025, 7, 31));
    EXPECT_EQ(LastMonth(), 6);
}
