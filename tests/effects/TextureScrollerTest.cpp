// The scrolling texture: five texture lengths per second of game time, never wrapped.
#include <gtest/gtest.h>

#include "effects/TextureScroller.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using bunstack::TextureScroller;
using platform::GameObject;

namespace {

// Sets up one object with a scroller and a textured material. offset() reads through the optional
// renderer, which SetUp fills first.
class TextureScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& o = engine.createObject("Stripe");
        o.renderer.emplace();
        o.renderer->material.mainTexture.name = "loading_bg";
        // A start other than zero shows that the scroller sets the offset and does not add to it:
        // after one second the test wants {0, 5}, not {0.3, 5.7}.
        o.renderer->material.textureOffset = {0.3f, 0.7f};
        o.addBehaviour<TextureScroller>();
        stripe = &o;
    }
    platform::Vec2 offset() const { return stripe->renderer->material.textureOffset; }

    platform::Engine engine;
    GameObject* stripe = nullptr;
};

TEST_F(TextureScrollerTest, ScrollsFiveUnitsASecondAndKeepsGoingPastOne) {
    // 50 steps of 0.02 are one second, so 5 x 1 = 5.0.
    for (int i = 0; i < 50; ++i)
        engine.step(0.02);
    EXPECT_EQ(offset().x, 0.0f);
    EXPECT_NEAR(offset().y, 5.0f, 1e-4f);
    EXPECT_EQ(stripe->renderer->material.mainTexture.name, "loading_bg");

    float previous = offset().y;
    for (int i = 0; i < 100; ++i) {
        engine.step(0.02);
        // A frame adds about 0.1, so an offset wrapped at 1 would drop and fail here at once.
        ASSERT_GT(offset().y, previous) << "frame " << i << ": the offset wrapped or stalled";
        previous = offset().y;
    }
    EXPECT_NEAR(offset().y, 15.0f, 1e-3f);
}

TEST_F(TextureScrollerTest, FollowsGameTime) {
    engine.step(0.05);
    const float before = offset().y;
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        engine.step(0.02);
    EXPECT_EQ(offset().y, before);
    engine.time().setTimeScale(0.5f);
    for (int i = 0; i < 10; ++i)
        engine.step(0.02);
    // 10 steps of 0.02 at half speed are 0.1 s of game time, and 5 x 0.1 = 0.5.
    EXPECT_NEAR(offset().y, before + 0.5f, 1e-4f);
}

}  // namespace
