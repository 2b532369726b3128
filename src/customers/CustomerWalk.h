#pragma once

#include "platform/Math.h"

namespace bunstack {

// How a customer walks, in and out alike: along x at its speed, bobbing around a line a little
// below the door's height.
class CustomerWalk {
public:
    // Customers walk out of the room at this x.
    static constexpr float kWayOutX = 10.0f;

    // Where a customer at `at` stands after `dt` seconds at `speed`, at game time `now`; `phase`
    // shifts its bob (the walk in has one of its own, the walk out none).
    static platform::Vec3 step(const platform::Vec3& at, float doorHeight, double now, float phase,
                               float dt, float speed);
};

}  // namespace bunstack
