#pragma once

#include <optional>

#include "platform/Components.h"
#include "platform/Math.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// The collider's box in the world, as a placement of the unit cube (-0.5 to 0.5 on each axis).
// A flat collider still catches a ray: it gets a sliver of depth.
Mat4 colliderBox(const Mat4& localToWorld, const Collider& collider);

// How far along the ray it enters the box (0 when it starts inside), or nothing when it misses
// the box or the box lies behind it.
std::optional<float> rayEntersBox(const Ray& ray, const Mat4& box);
// The same, given the inverse of the box's placement (from the world into the box's own space).
std::optional<float> rayEntersUnitBox(const Ray& ray, const Mat4& toBox);

}  // namespace platform
