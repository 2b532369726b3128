// The first drag from a dispenser: following the finger, the catch radius of the plate, the
// stacking positions and the grey of a target within reach.
#include "Kitchen.h"

using namespace bunstack;
using namespace bunstack::testing;

TEST_F(Kitchen, ABunFollowsTheFingerAndLandsOnlyStrictlyWithinReach) {
    press(kBunBoxAt);
    // The distance counts depth as well: 0.3 across, 0.5 up and 0.5 from the carry plane to the
    // plate make about 0.77, which is within the reach of 1.0.
    const Vec3 near = kPlateAt + Vec3{0.3f, 0.5f, 0};
    dragTo(near);
    GameObject* carried = named("Bun");
    ASSERT_NE(carried, nullptr);
    EXPECT_NEAR(carried->position().x, near.x, 1e-4f);
    EXPECT_NEAR(carried->position().y, near.y, 1e-4f);
    EXPECT_EQ(carried->position().z, -0.5f);
    EXPECT_FLOAT_EQ(plate->renderer->material.color.r, 0.5f) << "the plate greys within reach";
    dragTo(kPlateAt + Vec3{0, 3, 0});
    EXPECT_FLOAT_EQ(plate->renderer->material.color.r, 1.0f);
    lift();
    EXPECT_EQ(named("Bun"), nullptr) << "let go beside the plate, it is thrown away";

    // With the plate on the carry plane, reach is a distance across the counter.
    plate->setPosition({kPlateAt.x, kPlateAt.y, -0.5f});

    const struct {
        float dx;
        bool lands;
    } cases[] = {{0.99f, true}, {1.0f, false}, {2.5f, false}};
    // 1.0 itself must miss here, so the comparison for a fresh item is strict.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const std::size_t before = queue().size();
        MainGameController::deliveryQueueItems = static_cast<int>(before);
        // The box must finish its one-second rest, or the press would make nothing and a miss
        // would pass for the wrong reason.
        step(60);
        dragAndDrop(kBunBoxAt, plate->position() + Vec3{c.dx, 0, 0});
        EXPECT_EQ(queue().size(), before + (c.lands ? 1 : 0));
        EXPECT_FLOAT_EQ(plate->renderer->material.color.r, 1.0f);
    }
    step();
    EXPECT_EQ(tagged("deliveryQueueItem").size(), 1u) << "the misses were thrown away";
}

// The first item sits 0.1 in front of the plate at its height. The sixth is 1.75 higher and 1.1 in
// front, so the five steps between them average 0.35 up and 0.2 forward.
TEST_F(Kitchen, IngredientsStackUpwardsAndTowardsTheCameraInLandingOrder) {
    for (int n = 0; n < 6; ++n) {
        step(60);
        dragAndDrop(kBunBoxAt, kPlateAt);
    }
    ASSERT_EQ(MainGameController::deliveryQueueItems, 6);
    const auto stack = tagged("deliveryQueueItem");
    ASSERT_EQ(stack.size(), 6u);
    EXPECT_EQ(stack.front()->position(), (kPlateAt + Vec3{0, 0, -0.1f}));
    EXPECT_NEAR(stack.back()->position().y, kPlateAt.y + 1.75f, 1e-5f);
    EXPECT_NEAR(stack.back()->position().z, kPlateAt.z - 1.1f, 1e-5f);
    for (GameObject* item : stack) {
        EXPECT_EQ(item->parent(), plate) << "it moves with the plate";
        EXPECT_FALSE(item->getBehaviour<ProductMover>()->enabled);
    }
}

// Without a drag the bun is still at the box, over six units from the plate, so the lift throws it
// away.
TEST_F(Kitchen, ALetGoOnTheFirstFrameIsTestedWhereItWasMade) {
    press(kBunBoxAt);
    lift();
    EXPECT_EQ(named("Bun"), nullptr) << "a dispenser is never within reach of the plate";
    EXPECT_TRUE(queue().empty());
}
