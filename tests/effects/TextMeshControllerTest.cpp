// The floating money text: shown from its first frame, grows per frame, lingers in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "effects/OnStage.h"
#include "effects/TextMeshController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "roster/GameBehaviours.h"
#include "support/SceneFolder.h"

using bunstack::OnStage;
using bunstack::TextMeshController;
using platform::GameObject;
using platform::ObjectRef;

namespace {

// Loads the game's own effects template beside a nearly empty scene, so a text is tested with its
// shipped settings and little else in the way. spawn() makes a text and sets it up before any
// step; follow() then steps it and sorts its frames into growing and lingering.
class FloatingTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.copyFromGame("templates/effects.json");
        assets.write("scenes/empty.json", R"({"objects": [{"name": "Floor"}]})");
        assets.write("build.json", R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"}],
                                      "templates": ["templates/effects.json"]})");
        // Registered before the load, so the behaviour types are known when the template's data is
        // read.
        bunstack::registerGameBehaviours(engine.registry());
        // load() answers with an error text, and empty means success. A fatal failure here keeps
        // the test body from running.
        ASSERT_EQ(assets.load(engine, "Empty"), "");
    }

    // A copy of the game's floating text, made the way a paying customer makes one; low enough on
    // the stage that its rise never meets the top.
    GameObject& spawn(const std::string& text, float scale = 1.0f,
                      platform::Vec3 at = {1.0f, -3.0f, 0.0f}) {
        const GameObject* original = engine.findTemplate("FloatingMoneyText");
        // Throws because a gtest ASSERT needs a function returning void, and this one returns a
        // reference.
        if (!original) throw std::runtime_error("no FloatingMoneyText template");
        GameObject* copy = engine.instantiate(*original, at, platform::Quat{});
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
    // Steps until the text is gone or frameLimit is used up, and compares scale and height before
    // and after each step. A larger scale makes it a growth frame, anything else a linger frame.
    // `text` turns false once the object is destroyed, so it is asked again after every step
    // before it is used.
    Life follow(const ObjectRef& text, double dt, int frameLimit) {
        Life life;
        for (int i = 0; i < frameLimit && text; ++i) {
            // Read before the step, because the step may destroy the object.
            const float scaleBefore = text->localScale->x;
            const float yBefore = text->position().y;
            engine.step(dt);
            if (!text) {
                // The last frame leaves nothing to measure, so it counts as lingering without a
                // check of its rise.
                ++life.lingerFrames;
                life.destroyed = true;
                break;
            }
            const bool grew = text->localScale->x > scaleBefore;
            const float rise = text->position().y - yBefore;
            if (grew) {
                ++life.growthFrames;
                // Growth after the first linger frame would mean the two phases are mixed, which
                // the counts alone could hide.
                life.grewAfterLingering |= life.lingerFrames > 0;
            } else {
                ++life.lingerFrames;
            }
            // The expected rise is per frame and does not depend on dt: 0.025 in a frame that
            // grew, 0.01 in one that did not. The tolerance absorbs the float subtraction.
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
    // The creator's text is handed over in myText and reaches the visible text with the first
    // step, not before.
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
    // A frame adds 0.045 while the scale is below 2. From 1.0, 22 frames give 1.99 and the 23rd
    // gives 2.035; from 1.5, 11 give 1.995 and the 12th 2.04; from 2.0 on there is no growth. The
    // three steps for scale 1.0 show that the count ignores dt.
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
        // Lingering does follow game time: about 100 frames at 0.02 but 40 at 0.05. One step of
        // slack, as the end falls on a frame.
        EXPECT_NEAR(life.lingerFrames * c.dt, 2.0, c.dt + 1e-6);
    }
}

TEST_F(FloatingTextTest, GrownTextKeepsItsDepthAndStopsAboveFullSize) {
    GameObject& text = spawn("$7");
    const ObjectRef ref = text.ref();
    // 23 frames to grow and 7 more, so the text has stopped growing but is far from the end of its
    // two seconds.
    for (int i = 0; i < 30; ++i)
        engine.step(0.02);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->localScale->x, 1.0f + 23 * 0.045f, 1e-4f);
    EXPECT_EQ(ref->localScale->y, ref->localScale->x);
    EXPECT_EQ(ref->localScale->z, 1.0f);
}

TEST_F(FloatingTextTest, WhileGameTimeStandsStillItGrowsAndRisesButStays) {
    engine.time().setTimeScale(0.0f);
    GameObject& text = spawn("-$ 5");
    const ObjectRef ref = text.ref();
    // 500 linger frames of 0.02 would be 10 s, five times the life of a text, if the paused clock
    // counted them.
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

// Made at the bin, past the candy jar or under the top of the stage, a text stands in from the
// edge for its whole life, already as far as it needs when fully grown, and at the top its rise
// gives way. One well inside moves exactly as it always did.
TEST_F(FloatingTextTest, StaysOnTheStageForItsWholeLife) {
    const OnStage::Box stage = OnStage::stage(engine.camera());
    // The positions below depend on this edge at about 8.89: 8.0 is just inside it and 10.6 well
    // past it.
    ASSERT_NEAR(stage.right, 5.0f * 16.0f / 9.0f, 1e-4f) << "the 16:9 stage of half-height 5";
    struct Case {
        const char* what;
        platform::Vec3 at;
        const char* text;
        const char* breakdown;
        bool standsInSideways;
    };
    const Case cases[] = {
        {"at the bin", {8.0f, -3.9f, -0.9f}, "- $15", "", true},
        {"past the right edge", {10.6f, -1.2f, -0.1f}, "-$100", "", true},
        {"at the left edge", {-8.9f, 0.0f, -0.6f}, "$127", "价格 100 + 小费 0 + 速度奖励 27", true},
        {"below the top", {0.0f, 4.0f, -0.6f}, "$5", "", false},
        {"under the floor", {0.0f, -6.0f, -0.6f}, "$5", "", false},
        {"well inside", {0.0f, -1.0f, -0.6f}, "$127", "价格 100 + 小费 0 + 速度奖励 27", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& text = spawn(c.text, 1.0f, c.at);
        // Filled in before the first step, so the text has its full content when it is first
        // placed.
        text.getBehaviour<TextMeshController>()->breakdownLine->text->text = c.breakdown;
        const ObjectRef ref = text.ref();
        bool inside = true;
        bool slid = false;
        float firstX = 0.0f;
        int frame = 0;
        // A life takes roughly 23 + 100 frames, so 400 is merely a stop for a text that does not
        // go away.
        for (; ref && frame < 400; ++frame) {
            engine.step(0.02);
            if (!ref) break;
            const OnStage::Box box = OnStage::textBox(*ref);
            inside &= box.left >= stage.left && box.right <= stage.right &&
                      box.bottom >= stage.bottom && box.top <= stage.top;
            // Taken after the first step, not from the spawn point: a sideways shift is allowed in
            // that frame, and later frames are compared with it.
            if (frame == 0) firstX = ref->position().x;
            slid |= std::abs(ref->position().x - firstX) > 1e-4f;
        }
        EXPECT_FALSE(ref) << "it still goes away";
        EXPECT_TRUE(inside);
        EXPECT_FALSE(slid) << "it stands in from the start, not bit by bit";
        // Only x is compared, so the texts near the top and under the floor count as not standing
        // in, although their height may be corrected.
        EXPECT_EQ(std::abs(firstX - c.at.x) > 1e-4f, c.standsInSideways);
    }
}

TEST_F(FloatingTextTest, WellInsideItRisesAsItAlwaysDid) {
    // From y = -1 it rises about 23 x 0.025 + 100 x 0.01 = 1.6 units, which keeps it well below
    // the top at 5, so no frame's rise is cut short.
    GameObject& text = spawn("$127", 1.0f, {0.0f, -1.0f, -0.6f});
    const ObjectRef ref = text.ref();
    const Life life = follow(ref, 0.02, 400);
    EXPECT_FALSE(life.wrongRise);
    EXPECT_TRUE(life.destroyed);
}

TEST_F(FloatingTextTest, ATextWiderThanTheStageIsCentredOnIt) {
    // Sixty digits cannot fit between both edges, so neither edge can decide the place; from x = 6
    // the text has to end up at the middle, x = 0.
    GameObject& text = spawn(std::string(60, '8'), 1.0f, {6.0f, 0.0f, -0.6f});
    const ObjectRef ref = text.ref();
    engine.step(0.02);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->position().x, 0.0f, 1e-4f);
}

}  // namespace
