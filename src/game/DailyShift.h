#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CalendarDate.h"

namespace bunstack {

// The day's shift: one game a day, the same for every player, decided by the day in UTC alone.
class DailyShift {
public:
    // The seed of the day's customers: the same all day, another the next.
    static std::uint64_t seed(const platform::CalendarDate& day);
    // Which of a rotation of `count` shifts the day plays: each in turn, day after day (0 when
    // there are none).
    static std::size_t turn(const platform::CalendarDate& day, std::size_t count);
};

}  // namespace bunstack
