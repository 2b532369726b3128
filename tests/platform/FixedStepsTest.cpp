// A player's frames step the game by the fixed step, as many as the real time calls for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/FixedSteps.h"
#include "platform/FrameLoop.h"

using namespace platform;

namespace {

TEST(FixedStepsTest, EveryBeatStepsWhatItsRealTimeCallsForAndNoMore) {
    struct Case {
        const char* what;
        double frameSeconds;
        int frames;
        int steps;  // over all the frames
    };
    const Case cases[] = {
        {"the step's own beat", 0.02, 1000, 1000},
        {"a 50 Hz display a hair early", 0.0199, 1000, 995},
        {"a 60 Hz display", 1.0 / 60.0, 600, 500},
        {"a 120 Hz display", 1.0 / 120.0, 1200, 500},
        {"a 30 Hz display", 1.0 / 30.0, 300, 500},
        {"frames of a quarter second, held to the most a frame may take", 0.25, 10, 40},
    };
    for (const Case& c : cases) {
        FixedSteps fixed;
        int steps = 0;
        int most = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int now = fixed.take(c.frameSeconds);
            most = std::max(most, now);
            steps += now;
        }
        EXPECT_NEAR(steps, c.steps, 1) << c.what;
        EXPECT_LE(most, FixedSteps::kMostPerFrame) << c.what;
    }
}

TEST(FixedStepsTest, AStallIsLetGoRatherThanCaughtUpAndNonsenseTimeStepsNothing) {
    FixedSteps fixed;
    EXPECT_EQ(fixed.take(5.0), FixedSteps::kMostPerFrame) << "a page back after 5 s";
    EXPECT_EQ(fixed.take(0.02), 1) << "and then on the beat again, nothing owed";
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(fixed.take(bad), 0) << bad;
    EXPECT_EQ(fixed.take(0.02), 1);
}

class Screen : public FrameFrontend {
public:
    bool pumpEvents() override { return true; }
    void draw(const DrawList&) override { ++drawn; }
    void present() override {}
    bool takePictureLost() override { return std::exchange(lost, false); }
    bool lost = false;
    int drawn = 0;
};

TEST(FixedStepsTest, TheLoopStepsTheGameByTheFixedStepAndDrawsOnlyAfterAStepOrALostPicture) {
    Engine engine;
    GameObject& card = engine.createObject("card");
    card.renderer.emplace();
    Screen screen;
    FrameLoop loop(engine, screen);
    ASSERT_TRUE(loop.runRealTime(0.001));
    EXPECT_EQ(loop.frames(), 1) << "the first frame shows the game at once";
    EXPECT_EQ(screen.drawn, 1);
    ASSERT_TRUE(loop.runRealTime(0.001));
    EXPECT_EQ(loop.frames(), 1) << "too soon for a step";
    EXPECT_FALSE(loop.shownLast());
    screen.lost = true;
    ASSERT_TRUE(loop.runRealTime(0.001));
    EXPECT_EQ(screen.drawn, 2) << "an uncovered window is drawn again without a step";
    card.localPosition = {1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(loop.runRealTime(0.07));
    EXPECT_EQ(loop.frames(), 4) << "0.073 s of real time: three fixed steps";
    EXPECT_EQ(screen.drawn, 3);
    EXPECT_DOUBLE_EQ(engine.time().deltaTimeExact(), FixedSteps::kStep);
    EXPECT_NEAR(engine.time().timeExact(), 4 * FixedSteps::kStep, 1e-12);
}

}  // namespace
