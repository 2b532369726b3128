// A drop target within reach shows it by a shape as well as by the grey: four corner marks
// frame it, the same size on every target, in front of the counter, and gone out of reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ReachCue.h"
#include "platform/GameObject.h"
#include "support/Finger.h"
#include "support/ShippedGame.h"

using bunstack::ReachCue;
using platform::GameObject;
using platform::Vec3;

namespace {

struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void add(const Vec3& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
};

// Where a unit quad's corners land in the world.
Box worldBox(const GameObject& o) {
    Box b;
    const platform::Mat4 m = o.localToWorld();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            b.add(m.point({x, y, 0}));
    return b;
}

GameObject* frameOf(const GameObject& target) {
    return target.findChild(ReachCue::kFrame);
}

struct ReachCueTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.open("Game-c#"));
        game.step(2);
    }
    testsupport::ShippedGame game{6};
};

TEST_F(ReachCueTest, EveryTargetIsFramedAlikeWhateverItsShape) {
    GameObject& mirrored = game.engine.createObject("Mirrored");
    mirrored.localScale = Vec3{-2.4f, 0.9f, 1};
    mirrored.renderer.emplace();
    for (const char* name : {"ServingPlate", "Grill", "CoffeeMaker", "Mirrored"}) {
        SCOPED_TRACE(name);
        GameObject* target = game.engine.findByName(name);
        ASSERT_NE(target, nullptr);
        ReachCue::show(*target, true);
        ReachCue::show(*target, true);
        EXPECT_FLOAT_EQ(target->renderer->material.color.r, 0.5f);
        const GameObject* frame = frameOf(*target);
        ASSERT_NE(frame, nullptr);
        int frames = 0;
        for (const GameObject* c : target->children())
            frames += !c->isDestroyed() && c->name == ReachCue::kFrame;
        EXPECT_EQ(frames, 1) << "shown twice, framed once";

        const Box around = worldBox(*target);
        Box marks;
        ASSERT_EQ(frame->children().size(), 4u);
        for (const GameObject* mark : frame->children()) {
            const Box b = worldBox(*mark);
            EXPECT_NEAR(b.right - b.left, b.top - b.bottom, 1e-4f) << mark->name << " is square";
            EXPECT_NEAR(b.right - b.left, 0.55f, 1e-4f) << mark->name;
            EXPECT_LE(mark->position().z + mark->renderer->drawDepthOffset, -0.3f + 1e-4f)
                << mark->name << " is drawn in front of the counter";
            marks.add({b.left, b.bottom, 0});
            marks.add({b.right, b.top, 0});
        }
        EXPECT_NEAR(marks.left, around.left - 0.1f, 1e-4f);
        EXPECT_NEAR(marks.right, around.right + 0.1f, 1e-4f);
        EXPECT_NEAR(marks.bottom, around.bottom - 0.1f, 1e-4f);
        EXPECT_NEAR(marks.top, around.top + 0.1f, 1e-4f);

        ReachCue::show(*target, false);
        EXPECT_FLOAT_EQ(target->renderer->material.color.r, 1.0f);
        EXPECT_EQ(frameOf(*target), nullptr);
    }
}

// Carried over the plate, a bun frames it; let go there, it lands and the frame goes. The plate
// carried to the customer frames the customer instead.
TEST_F(ReachCueTest, TheFrameFollowsWhatIsHeld) {
    bunstack::testing::Finger finger{game.engine};
    GameObject& plate = finger.named("ServingPlate");
    finger.press(finger.named("Dispenser-BunBottom").position());
    finger.run(2);
    finger.moveTo(plate.position() + Vec3{0, 3, 0});
    finger.run(2);
    EXPECT_EQ(frameOf(plate), nullptr) << "out of reach";
    finger.moveTo(plate.position());
    finger.run(2);
    EXPECT_NE(frameOf(plate), nullptr);
    finger.lift();
    finger.run(2);
    EXPECT_EQ(frameOf(plate), nullptr) << "landed";
    EXPECT_FLOAT_EQ(plate.renderer->material.color.r, 1.0f);

    finger.seconds(6);  // the first customer sits down
    GameObject* customer = game.engine.findWithTag("customer");
    ASSERT_NE(customer, nullptr);
    finger.press(plate.position());
    finger.run(2);
    finger.moveTo(customer->position());
    finger.run(2);
    EXPECT_NE(frameOf(*customer), nullptr);
    finger.moveTo(customer->position() + Vec3{0, -4, 0});
    finger.run(2);
    EXPECT_EQ(frameOf(*customer), nullptr);
}

}  // namespace
