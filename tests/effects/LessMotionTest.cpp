// With less motion nothing beats, and a floating amount shows at its full size where it appears
// and fades out in its own time instead of growing and rising.
#include <gtest/gtest.h>

#include <stdexcept>

#include "effects/HeartBeatAnimationEffect.h"
#include "effects/TextMeshController.h"
#include "game/MotionSetting.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "roster/GameBehaviours.h"
#include "support/SceneFolder.h"

using bunstack::MotionSetting;
using bunstack::TextMeshController;
using platform::GameObject;
using platform::ObjectRef;

namespace {

class LessMotionTest : public ::testing::Test {
protected:
    // The files must be in the folder before the load, and the behaviours registered before it
    // reads them. load answers with an error text, so an empty string means success. The setting
    // comes last and applies to whatever the tests then create.
    void SetUp() override {
        assets.copyFromGame("templates/effects.json");
        assets.write("scenes/empty.json", R"({"objects": [{"name": "Floor"}]})");
        assets.write("build.json", R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"}],
                                      "templates": ["templates/effects.json"]})");
        bunstack::registerGameBehaviours(engine.registry());
        ASSERT_EQ(assets.load(engine, "Empty"), "");
        MotionSetting::follow(true);
    }
    // The setting is reached through a static call and not through the fixture, so it is put back
    // here; otherwise later tests in the same process would run with less motion too.
    void TearDown() override { MotionSetting::follow(false); }

    // Places a copy of the template and gives it its text before any step, so the first frame
    // already has it. A missing template throws, because a function that returns a reference has
    // nothing to return.
    GameObject& spawn(const std::string& text, platform::Vec3 at = {1.0f, -3.0f, 0.0f}) {
        const GameObject* original = engine.findTemplate("FloatingMoneyText");
        if (!original) throw std::runtime_error("no FloatingMoneyText template");
        GameObject* copy = engine.instantiate(*original, at, platform::Quat{});
        copy->getBehaviour<TextMeshController>()->myText = text;
        return *copy;
    }

    testsupport::SceneFolder assets;
    platform::Engine engine;
};

TEST_F(LessMotionTest, NothingBeats) {
    GameObject& card = engine.createObject("LevelCard");
    // Width and height differ, so a beat that wrote one size to both axes would show as well.
    card.localScale = platform::Vec3{2.5f, 3.3f, 1.0f};
    card.addBehaviour<bunstack::HeartBeatAnimationEffect>().intensity = 1.1f;
    for (int i = 0; i < 200; ++i) {
        engine.step(0.02);
        const platform::Vec3 s = card.localScale;
        ASSERT_EQ(s.x, 2.5f) << "frame " << i;
        ASSERT_EQ(s.y, 3.3f) << "frame " << i;
    }
}

TEST_F(LessMotionTest, AFloatingAmountFadesWhereItAppearsAsLongAsItWouldHaveRisen) {
    // The life is measured in seconds, not frames: 2.46 s is 123 steps of 0.02, 246 of 0.01, and
    // 49 or 50 of 0.05, which is why the tolerance is one step.
    for (const double dt : {0.02, 0.01, 0.05}) {
        SCOPED_TRACE(dt);
        GameObject& text = spawn("$128");
        GameObject& line = *text.findChild("Breakdown");
        // Read before the first step and never updated: the line beneath only has to stay below
        // its starting alpha, while the amount itself must fade further on every frame.
        const float lineAlpha = line.text->color.a;
        const ObjectRef ref = text.ref();
        engine.step(dt);
        ASSERT_TRUE(ref);
        EXPECT_EQ(text.text->text, "$128");
        EXPECT_EQ(text.localScale->x, 2.0f) << "at its full size at once";
        const float y = text.position().y;
        float alpha = text.text->color.a;
        float outline = text.text->outline.a;
        int frames = 1;
        // The cap ends the loop if the text never goes away; the check after it then fails instead
        // of the test hanging.
        while (ref && frames < 1000) {
            engine.step(dt);
            ++frames;
            // The step may have destroyed the object, and text and line are plain references into
            // it, so the ref is asked before either is read again.
            if (!ref) break;
            EXPECT_EQ(text.position().y, y) << "it does not rise";
            EXPECT_EQ(text.localScale->x, 2.0f);
            EXPECT_LT(text.text->color.a, alpha);
            EXPECT_LT(text.text->outline.a, outline);
            EXPECT_LT(line.text->color.a, lineAlpha) << "the line beneath fades with it";
            alpha = text.text->color.a;
            outline = text.text->outline.a;
        }
        EXPECT_FALSE(ref);
        // The rising amount grows 23 frames (0.46 s at the game's 50 a second) and lingers 2 s.
        EXPECT_NEAR(frames * dt, 2.46, dt + 1e-6);
    }
}

TEST_F(LessMotionTest, NearTheTopItStillStandsInsideTheStage) {
    GameObject& text = spawn("$128", {8.6f, 4.9f, 0.0f});
    engine.step(0.02);
    EXPECT_LT(text.position().x, 8.6f);
    EXPECT_LT(text.position().y, 4.9f);
}

}  // namespace
