/*
 * Computes one frame of a walk: x moves on from the given position, while y is worked out afresh
 * from door height and time, so the bob cannot build up drift.
 */
#include "customers/CustomerWalk.h"

#include <cmath>

namespace bunstack {

namespace {

constexpr float kWalkDrop = 0.25f;
constexpr float kBobHeight = 0.125f;
constexpr double kBobRate = 10.0;

}  // namespace

platform::Vec3 CustomerWalk::step(const platform::Vec3& at, float doorHeight, double now,
                                  float phase, float dt, float speed) {
    platform::Vec3 p = at;
    p.x += dt * speed;
    const double bob = std::sin(kBobRate * (now + static_cast<double>(phase)));
    // With doorHeight 1.0, y swings between 0.625 and 0.875.
    p.y = doorHeight - kWalkDrop + kBobHeight * static_cast<float>(bob);
    return p;
}

}  // namespace bunstack
