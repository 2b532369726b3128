// The pulse effect: swell to resting size x intensity, fall back exactly, rest, repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "effects/HeartBeatAnimationEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using bunstack::HeartBeatAnimationEffect;
using platform::GameObject;
using platform::Vec3;

namespace {

// Fixture that drives a pulse through a real engine. pulsing() builds a card with the effect and
// notes it in `object`; run() steps the engine and samples that card's scale after every step.
// run() dereferences `object`, so pulsing() has to come first, and again after a test destroys the
// card.
class HeartBeatTest : public ::testing::Test {
protected:
    HeartBeatAnimationEffect& pulsing(const Vec3& restingScale, float intensity = 1.1f,
                                      float animSpeed = 1.0f) {
        GameObject& card = engine.createObject("LevelCard");
        // The resting scale is in place before the behaviour is added, so whenever the effect
        // reads it, it finds this value and not a default.
        card.localScale = restingScale;
        auto& effect = card.addBehaviour<HeartBeatAnimationEffect>();
        effect.intensity = intensity;
        effect.animSpeed = animSpeed;
        object = &card;
        return effect;
    }
    // The local scale after each of `frames` steps.
    std::vector<Vec3> run(int frames, double dt = 0.02) {
        std::vector<Vec3> scales;
        for (int i = 0; i < frames; ++i) {
            engine.step(dt);
            scales.push_back(object->localScale);
        }
        return scales;
    }

    platform::Engine engine;
    GameObject* object = nullptr;
};

TEST_F(HeartBeatTest, EveryPulseReachesItsTopAndComesBackExactly) {
    struct Case {
        Vec3 rest;
        float intensity;
    };
    const std::vector<Case> cases = {
        {{1.0f, 1.0f, 0.7f}, 1.1f},  // a level card with the defaults
        {{2.0f, 3.0f, 1.0f}, 1.5f},
        {{1.3f, 0.7f, 2.0f}, 3.0f},  // far from rest: rounding would show here
        {{1.0f, 2.0f, 1.0f}, 0.8f},  // a pulse that dips instead of swelling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("intensity " + std::to_string(c.intensity));
        pulsing(c.rest, c.intensity);
        // Computed with the same float products a pulse should end on, because the tops below are
        // counted with ==. Only x and y take the intensity: rest {1, 1, 0.7} at 1.1 gives {1.1,
        // 1.1, 0.7}.
        const Vec3 top{c.rest.x * c.intensity, c.rest.y * c.intensity, c.rest.z};
        int tops = 0;
        int returns = 0;
        bool wasAway = false;
        for (const Vec3& s : run(300)) {  // six seconds: several pulses
            ASSERT_EQ(s.z, c.rest.z);
            // min and max let one check serve both directions: at intensity 0.8 the top lies below
            // rest, so x runs from 1.0 down to 0.8. The small tolerance is for the frames in
            // between.
            ASSERT_GE(s.x, std::min(c.rest.x, top.x) - 1e-5f);
            ASSERT_LE(s.x, std::max(c.rest.x, top.x) + 1e-5f);
            if (s == top) ++tops;
            // Counts just the first frame back at rest: wasAway still describes the frame before.
            // Frames spent resting, and the rest before the first pulse, add nothing.
            if (s == c.rest && wasAway) ++returns;
            wasAway = !(s == c.rest);
        }
        EXPECT_GE(tops, 5);
        EXPECT_GE(returns, 5);
        // Leaves the next case one card to step. `object` dangles until pulsing() sets it again.
        engine.destroy(object);
    }
}

// Durations of one pulse's phases, measured in game time at a fine step.
struct PulseTiming {
    double grow = 0;
    double shrink = 0;
    // From the frame that is back at rest to the frame that leaves it for the next pulse.
    double rest = 0;
};

// Looks for four frames in order, each searched for once the one before it is found: leaving rest,
// the top, back at rest, leaving again. Index differences times dt are the phases, so 18 frames at
// 0.01 make 0.18 s. The comparisons are exact; a scale merely close to rest or top marks nothing.
PulseTiming measure(const std::vector<Vec3>& scales, const Vec3& rest, const Vec3& top, double dt) {
    std::optional<std::size_t> leftRest, reachedTop, backAtRest, leftAgain;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        const bool atRest = scales[i] == rest;
        const bool wasAtRest = scales[i - 1] == rest;
        if (!leftRest && wasAtRest && !atRest) leftRest = i;
        if (leftRest && !reachedTop && scales[i] == top) reachedTop = i;
        if (reachedTop && !backAtRest && atRest) backAtRest = i;
        if (backAtRest && !leftAgain && wasAtRest && !atRest) leftAgain = i;
    }
    // leftAgain is set last and depends on the other three, so this one test makes all the
    // dereferences below valid. Without a second pulse the result is all zeros, which the
    // expectations reject.
    if (!leftAgain) return {};
    return {static_cast<double>(*reachedTop - *leftRest) * dt,
            static_cast<double>(*backAtRest - *reachedTop) * dt,
            static_cast<double>(*leftAgain - *backAtRest) * dt};
}

TEST_F(HeartBeatTest, AnimSpeedShortensBothHalvesButNotTheRests) {
    const double dt = 0.01;
    const Vec3 rest{1.0f, 1.0f, 1.0f};
    const Vec3 top{1.1f, 1.1f, 1.0f};
    pulsing(rest, 1.1f, 1.0f);
    // 200 steps of 0.01 are 2 s, enough for one whole pulse of about 0.88 s and the start of the
    // next.
    const PulseTiming normal = measure(run(200, dt), rest, top, dt);
    engine.destroy(object);
    pulsing(rest, 1.1f, 2.0f);
    const PulseTiming fast = measure(run(200, dt), rest, top, dt);

    // Phases begin and end on frames, so a measured length can be off by one step; the 1e-9 covers
    // rounding in the products.
    const double frame = dt + 1e-9;
    EXPECT_NEAR(normal.grow, 1.0 / 5.5, frame);
    EXPECT_NEAR(normal.shrink, 0.5, frame);
    EXPECT_NEAR(normal.rest, 0.2, 3 * frame) << "0.1 s, a frame, 0.1 s";
    EXPECT_NEAR(fast.grow, normal.grow / 2, frame);
    EXPECT_NEAR(fast.shrink, normal.shrink / 2, frame);
    EXPECT_NEAR(fast.rest, normal.rest, frame);
}

TEST_F(HeartBeatTest, NoPulseAdvancesWhileGameTimeStandsStill) {
    pulsing({1.0f, 1.0f, 1.0f});
    run(10);  // into the swell
    const Vec3 held = object->localScale;
    // Makes sure the pause catches the card in mid-pulse; a card at rest would stand still anyway
    // and prove nothing.
    ASSERT_GT(held.x, 1.0f);
    engine.time().setTimeScale(0.0f);
    for (const Vec3& s : run(100))
        ASSERT_EQ(s, held);
    engine.time().setTimeScale(1.0f);
    const auto after = run(60);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const Vec3& s) {
        return s == Vec3{1.0f, 1.0f, 1.0f};
    })) << "the pulse finishes once time runs";
}

TEST_F(HeartBeatTest, SwitchedOffItFinishesThePulseAndStartsNoOther) {
    HeartBeatAnimationEffect& effect = pulsing({1.0f, 1.0f, 1.0f});
    run(10);
    effect.enabled = false;
    // Three seconds, time for several more pulses if switching off did not stop them.
    const auto off = run(150);
    EXPECT_EQ(off[40], (Vec3{1.0f, 1.0f, 1.0f})) << "the running pulse came back to rest";
    for (std::size_t i = 40; i < off.size(); ++i)
        ASSERT_EQ(off[i], (Vec3{1.0f, 1.0f, 1.0f})) << "frame " << i;

    effect.enabled = true;
    const auto on = run(30);
    EXPECT_TRUE(std::any_of(on.begin(), on.end(), [](const Vec3& s) { return s.x > 1.0f; }));
}

}  // namespace
