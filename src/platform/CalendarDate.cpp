/*
 * Checks and writes dates as text and turns them into day counts from 1970-01-01 and back,
 * counting years from 1 March inside both conversions so that a leap day falls last in its year.
 */
#include "platform/CalendarDate.h"

namespace platform {

namespace {

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    // The month must be checked before daysIn() uses it as an index.
    if (*year < 1970 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > daysIn(*year, *month)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

// Days from the civil calendar and back, counted in 400-year eras of 146097 days.
long CalendarDate::daysSince1970() const {
    const long y = year - (month <= 2 ? 1 : 0);
    const long era = y / 400;
    const long yearOfEra = y - era * 400;
    const long m = month > 2 ? month - 3 : month + 9;
    // Days before month m, with March as 0: m = 1 gives 155 / 5 = 31, the length of March.
    const long dayOfYear = (153 * m + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::fromDays(long days) {
    const long z = days + 719468;
    // Division truncates towards zero, so a negative z is shifted to round down: -1 gives era -1.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    // The last day of an era, 146096, becomes 145999 and so year 399; without the final term it
    // would be 400.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long m = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
    const int month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::string CalendarDate::text() const {
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

}  // namespace platform
