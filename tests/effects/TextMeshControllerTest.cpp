// The floating money text: shown from its first frame, grows per frame, lingers in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "effects/TextMeshController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "roster/GameBehaviours.h"
#include "support/SceneFolder.h"

using bunstack::TextMeshController;
using platform::GameObject;
using platform::ObjectRef;

namespace {

class FloatingTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.copyFromGame("templates/effects.json");
        assets.write("scenes/empty.json", R"({"objects": [{"name": "Floor"}]})");
        assets.write("build.json", R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"}],
                                      "templates": ["templates/effects.json"]})");
        bunstack::registerGameBehaviours(engine.registry());
        ASSERT_EQ(assets.load(engine, "Empty"), "");
    }

    // A copy of the game's floating text, made the way a paying customer makes one.
    GameObject& spawn(const std::string& text, float scale = 1.0f) {
        const GameObject* original = engine.findTemplate("FloatingMoneyText");
        if (!original) throw std::runtime_error("no FloatingMoneyText template");
        GameObject* copy = engine.instantiate(*original, {1.0f, 2.0f, 0.0f}, platform::Quat{});
        copy->localScale = {scale, scale, 1.0f};
        copy->getBehaviour<TextMeshController>()->myText = text;
        return *copy;
    }

    // What a text did frame by frame until it went away.
    struct Life {
        int growthFrames = 0;
        int lingerFrames = 0;  // including the frame it vanished in
        bool grewAfterLingering = false;
        bool wrongRise = false;
        bool destroyed = false;
    };
    Life follow(const ObjectRef& text, double dt, int frameLimit) {
        Life life;
        for (int i = 0; i < frameLimit && text; ++i) {
            const float scaleBefore = text->localScale.x;
            const float yBefore = text->position().y;
            engine.step(dt);
            if (!text) {
                ++life.lingerFrames;
                life.destroyed = true;
                break;
            }
            const bool grew = text->localScale.x > scaleBefore;
            const float rise = text->position().y - yBefore;
            if (grew) {
                ++life.growthFrames;
                life.grewAfterLingering |= life.lingerFrames > 0;
            } else {
                ++life.lingerFrames;
            }
            life.wrongRise |= std::abs(rise - (grew ? 0.025f : 0.01f)) > 1e-4f;
        }
        return life;
    }

    testsupport::SceneFolder assets;
    platform::Engine engine;
};

TEST_F(FloatingTextTest, ShowsTheCreatorsTextFromItsFirstFrame) {
    GameObject& text = spawn("$ 42");
    ASSERT_TRUE(text.text);
    EXPECT_EQ(text.text->text, "");
    engine.step(0.02);
    EXPECT_EQ(text.text->text, "$ 42");
}

TEST_F(FloatingTextTest, GrowsPerFrameThenLingersTwoSecondsOfGameTime) {
    struct Case {
        float startScale;
        double dt;
        int growthFrames;
    };
    const std::vector<Case> cases = {
        {1.0f, 0.02, 23}, {1.0f, 0.05, 23}, {1.0f, 0.01, 23},
        {1.5f, 0.02, 12}, {2.0f, 0.02, 0},  {3.0f, 0.02, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.startScale) + ", step " + std::to_string(c.dt));
        GameObject& text = spawn("$7", c.startScale);
        const ObjectRef ref = text.ref();
        const Life life = follow(ref, c.dt, 2000);
        EXPECT_EQ(life.growthFrames, c.growthFrames);
        EXPECT_FALSE(life.grewAfterLingering);
        EXPECT_FALSE(life.wrongRise) << "0.025 per frame while growing, 0.01 after";
        ASSERT_TRUE(life.destroyed);
        EXPECT_NEAR(life.lingerFrames * c.dt, 2.0, c.dt + 1e-6);
    }
}

TEST_F(FloatingTextTest, GrownTextKeepsItsDepthAndStopsAboveFullSize) {
    GameObject& text = spawn("$7");
    const ObjectRef ref = text.ref();
    for (int i = 0; i < 30; ++i)
        engine.step(0.02);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->localScale.x, 1.0f + 23 * 0.045f, 1e-4f);
    EXPECT_EQ(ref->localScale.y, ref->localScale.x);
    EXPECT_EQ(ref->localScale.z, 1.0f);
}

TEST_F(FloatingTextTest, WhileGameTimeStandsStillItGrowsAndRisesButStays) {
    engine.time().setTimeScale(0.0f);
    GameObject& text = spawn("-$ 5");
    const ObjectRef ref = text.ref();
    const Life paused = follow(ref, 0.02, 23 + 500);
    EXPECT_EQ(paused.growthFrames, 23);
    EXPECT_EQ(paused.lingerFrames, 500);
    EXPECT_FALSE(paused.wrongRise);
    ASSERT_FALSE(paused.destroyed);

    engine.time().setTimeScale(1.0f);
    const Life resumed = follow(ref, 0.02, 1000);
    ASSERT_TRUE(resumed.destroyed);
    EXPECT_NEAR(resumed.lingerFrames * 0.02, 2.0, 0.02 + 1e-6) << "the countdown had not started";
}

}  // namespace
