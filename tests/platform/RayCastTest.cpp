// Where a ray enters a collider's box: the maths under every tap pick.
#include "platform/RayCast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::Collider;
using platform::Mat4;
using platform::Quat;
using platform::Ray;
using platform::Vec3;

namespace {

TEST(RayEntersBoxTest, EntersTheColliderBoxOrMissesIt) {
    struct Case {
        const char* what;
        Ray ray;
        Vec3 position;
        Vec3 euler;
        Collider collider;
        std::optional<float> distance;
    };
    const Collider unit{};
    // A box with no depth must still be hittable. Its half width is 1, so the ray at x 0.9 meets
    // it, and the distance from z -10 to its plane at z 3 is 13.
    const Collider flat{true, Vec3{}, Vec3{2, 2, 0}, false};
    // The unit box reaches 0.5 each way, so a ray from z -10 enters at z -0.5, a distance of 9.5.
    // The edge itself counts as a hit, and a start inside gives 0. In the quarter turn, the box 8
    // long at y 3 comes to span y -1 to 7 and so covers the ray at y 0; unturned it would span
    // only 2.5 to 3.5.
    const Case cases[] = {
        {"straight on", {{0, 0, -10}, {0, 0, 1}}, {}, {}, unit, 9.5f},
        {"at the edge", {{0.5f, 0.5f, -10}, {0, 0, 1}}, {}, {}, unit, 9.5f},
        {"just past the edge", {{0.51f, 0, -10}, {0, 0, 1}}, {}, {}, unit, std::nullopt},
        {"starting inside", {{0, 0, 0.2f}, {0, 0, 1}}, {}, {}, unit, 0.0f},
        {"box behind the ray", {{0, 0, 10}, {0, 0, 1}}, {}, {}, unit, std::nullopt},
        {"parallel beside a face", {{0, 2, 0}, {1, 0, 0}}, {}, {}, unit, std::nullopt},
        {"flat collider", {{0.9f, 0, -10}, {0, 0, 1}}, {0, 0, 3}, {}, flat, 13.0f},
        {"turned a quarter about z",
         {{0, 0, -10}, {0, 0, 1}},
         {0, 3, 0},
         {0, 0, 90},
         Collider{true, Vec3{0, 0, 0}, Vec3{8, 1, 1}, false},
         9.5f},
        {"centre moves the box",
         {{0, 0, -10}, {0, 0, 1}},
         {},
         {},
         Collider{true, Vec3{2, 0, 0}, Vec3{1, 1, 1}, false},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mat4 placement = Mat4::trs(c.position, Quat::fromEuler(c.euler), {1, 1, 1});
        const auto distance =
            platform::rayEntersBox(c.ray, platform::colliderBox(placement, c.collider));
        // Stops before the dereference below when one side is a miss and the other a hit.
        ASSERT_EQ(distance.has_value(), c.distance.has_value());
        if (distance) {
            EXPECT_NEAR(*distance, *c.distance, 1e-4f);
        }
    }
}

}  // namespace
