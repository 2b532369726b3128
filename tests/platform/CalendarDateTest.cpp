// The day the front-end gives the game: read only as a real day, counted in days both ways.
#include "platform/CalendarDate.h"

#include <gtest/gtest.h>

#include "platform/GameBoot.h"

namespace {

using platform::CalendarDate;

// Checks the calendar day type from three sides: parsing text strictly, converting to and from a
// count of days since 1970-01-01, and choosing the day at boot. Parsing yields an empty optional
// for text that is not a valid day, and the conversions are tested as exact inverses of each
// other, first on known values and then over a long unbroken run.
TEST(CalendarDate, ReadsOnlyRealDays) {
    struct Case {
        const char* text;
        bool real;
    };
    // Century years are leap years only when 400 divides them, so 2000-02-29 is real while 1900
    // and 2100 have no such day. Days before 1970, missing zero padding and trailing spaces are
    // refused too.
    const Case cases[] = {
        {"2027-01-04", true},  {"1970-01-01", true},   {"2028-02-29", true},  {"2000-02-29", true},
        {"9999-12-31", true},  {"2027-02-29", false},  {"1900-02-29", false}, {"2100-02-29", false},
        {"1969-12-31", false}, {"2027-13-01", false},  {"2027-00-10", false}, {"2027-04-31", false},
        {"2027-01-00", false}, {"2027-1-05", false},   {"2027-01-5", false},  {"2027/01/05", false},
        {"+027-01-05", false}, {"2027-01-05 ", false}, {"", false},           {"today", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto day = CalendarDate::parse(c.text);
        EXPECT_EQ(day.has_value(), c.real);
        if (day) {
            EXPECT_EQ(day->text(), c.text);
        }
    }
}

TEST(CalendarDate, CountsDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        const char* text;
        long days;
    };
    // For example, 1970-03-01 is 31 days of January plus 28 of February, which makes 59.
    const Case cases[] = {{"1970-01-01", 0},     {"1970-03-01", 59},    {"2000-02-29", 11016},
                          {"2000-03-01", 11017}, {"2024-02-29", 19782}, {"2026-12-31", 20818},
                          {"2027-01-01", 20819}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CalendarDate day = *CalendarDate::parse(c.text);
        EXPECT_EQ(day.daysSince1970(), c.days);
        EXPECT_EQ(CalendarDate::fromDays(c.days), day);
    }
    // Day after day, the count and the calendar agree over four centuries' leap rules.
    CalendarDate previous = CalendarDate::fromDays(0);
    // 150000 days reach into the year 2380, past 2100, 2200 and 2300, which skip their leap day.
    for (long d = 1; d < 150000; ++d) {
        const CalendarDate day = CalendarDate::fromDays(d);
        ASSERT_EQ(day.daysSince1970(), d);
        ASSERT_TRUE(CalendarDate::parse(day.text())) << day.text();
        const bool nextDay =
            day.year == previous.year && day.month == previous.month && day.day == previous.day + 1;
        const bool nextMonth = day.day == 1 && (day.month == previous.month + 1 ||
                                                (day.month == 1 && day.year == previous.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << previous.text() << " then " << day.text();
        previous = day;
    }
}

// A day given wins; a player's front-end takes the clock's; anything else a fixed day.
TEST(CalendarDate, BootTellsTheGameTheDayAsked) {
    platform::BootOptions given;
    given.today = CalendarDate{2028, 2, 29};
    given.todayFromClock = true;
    EXPECT_EQ(platform::GameBoot::dayOf(given).text(), "2028-02-29");
    EXPECT_EQ(platform::GameBoot::dayOf(platform::BootOptions{}), CalendarDate{});
    platform::BootOptions clock;
    clock.todayFromClock = true;
    // The clock's day changes from run to run, so only a lower bound on the year can be tested.
    EXPECT_GE(platform::GameBoot::dayOf(clock).year, 2026);
}

}  // namespace
