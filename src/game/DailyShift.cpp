#include "game/DailyShift.h"

namespace bunstack {

// The day's number, mixed so that days side by side get seeds far apart.
std::uint64_t DailyShift::seed(const platform::CalendarDate& day) {
    std::uint64_t z = static_cast<std::uint64_t>(day.daysSince1970()) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::size_t DailyShift::turn(const platform::CalendarDate& day, std::size_t count) {
    if (count == 0) return 0;
    const long days = day.daysSince1970();
    // Days before 1970 are never read, but a count below zero must not index.
    const auto n = static_cast<std::size_t>(days < 0 ? -days : days);
    return n % count;
}

}  // namespace bunstack
