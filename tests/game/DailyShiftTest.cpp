// The day's shift is decided by the day alone: the same for two games on one day, another the
// next, across the ends of months and years and a leap day.
#include "game/DailyShift.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using bunstack::DailyShift;
using platform::CalendarDate;

TEST(DailyShift, OneDayOneSeedAndTheNextDayAnother) {
    const char* days[] = {"2027-01-30", "2027-01-31", "2027-02-01",  // a month's end
                          "2026-12-30", "2026-12-31", "2027-01-01",  // a year's end
                          "2028-02-28", "2028-02-29", "2028-03-01",  // a leap day
                          "2027-02-28", "2027-03-01"};
    std::set<std::uint64_t> seeds;
    for (const char* text : days) {
        SCOPED_TRACE(text);
        const CalendarDate day = *CalendarDate::parse(text);
        const CalendarDate again = *CalendarDate::parse(std::string(text));
        EXPECT_EQ(DailyShift::seed(day), DailyShift::seed(again));
        const CalendarDate next = CalendarDate::fromDays(day.daysSince1970() + 1);
        EXPECT_NE(DailyShift::seed(day), DailyShift::seed(next)) << next.text();
        seeds.insert(DailyShift::seed(day));
    }
    EXPECT_EQ(seeds.size(), std::size(days));
}

TEST(DailyShift, TheRotationTakesEveryShiftInTurn) {
    for (const std::size_t count : {1u, 5u, 7u, 12u}) {
        SCOPED_TRACE(count);
        const long first = CalendarDate::parse("2028-02-27")->daysSince1970();
        std::vector<int> seen(count, 0);
        std::size_t previous = DailyShift::turn(CalendarDate::fromDays(first), count);
        for (long d = first; d < first + static_cast<long>(count) * 3; ++d) {
            const std::size_t turn = DailyShift::turn(CalendarDate::fromDays(d), count);
            ASSERT_LT(turn, count);
            if (d > first) {
                EXPECT_EQ(turn, (previous + 1) % count);
            }
            previous = turn;
            ++seen[turn];
        }
        for (const int times : seen)
            EXPECT_EQ(times, 3);
    }
    EXPECT_EQ(DailyShift::turn(CalendarDate{}, 0), 0u);
}

}  // namespace
