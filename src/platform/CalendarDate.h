#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A day of the calendar in UTC, as the front-end gives it to the game: the window's and the
// page's clock, a fixed day headless, or one set for a run (--date, date=). Game code never reads
// a clock; it asks the engine for this.
struct CalendarDate {
    int year = 2026;
    int month = 1;
    int day = 1;

    // "YYYY-MM-DD", a real day of the years 1970 to 9999; anything else is nothing.
    static std::optional<CalendarDate> parse(std::string_view text);
    // The day that many days after 1970-01-01.
    static CalendarDate fromDays(long days);
    long daysSince1970() const;
    std::string text() const;
    bool operator==(const CalendarDate&) const = default;
};

}  // namespace platform
