/*
 * Finds where a ray enters a box by moving the ray into the box's space. colliderBox() builds the
 * box-to-world matrix, which rayEntersBox() inverts for rayEntersUnitBox() to clip against.
 */
#include "platform/RayCast.h"

#include <algorithm>
#include <cmath>

namespace platform {

Mat4 colliderBox(const Mat4& localToWorld, const Collider& collider) {
    // A zero size would leave the matrix without an inverse, so flat colliders keep a sliver of
    // thickness.
    auto thick = [](float v) { return std::abs(v) < 1e-4f ? 1e-4f : v; };
    const Vec3& size = collider.size;
    return localToWorld *
           Mat4::trs(collider.center, Quat{}, {thick(size.x), thick(size.y), thick(size.z)});
}

std::optional<float> rayEntersBox(const Ray& ray, const Mat4& box) {
    Mat4 inverse;
    if (!box.inverse(inverse)) return std::nullopt;
    return rayEntersUnitBox(ray, inverse);
}

std::optional<float> rayEntersUnitBox(const Ray& ray, const Mat4& toBox) {
    // In the box's own space the box is the unit cube: clip the ray against its three slabs.
    const Vec3 origin = toBox.point(ray.origin);
    // Left unnormalised, so t means the same multiple of ray.direction in world space.
    const Vec3 dir = toBox.vector(ray.direction);
    const float os[3] = {origin.x, origin.y, origin.z};
    const float ds[3] = {dir.x, dir.y, dir.z};
    float tMin = 0.0f;
    float tMax = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(ds[axis]) < 1e-12f) {
            if (os[axis] < -0.5f || os[axis] > 0.5f) return std::nullopt;
            continue;
        }
        float t1 = (-0.5f - os[axis]) / ds[axis];
        float t2 = (0.5f - os[axis]) / ds[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    // Origin -2 with direction 1 on one axis gives 1.5; a start inside gives 0.
    return tMin;
}

}  // namespace platform
