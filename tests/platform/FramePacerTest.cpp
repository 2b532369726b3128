// When frames run: the scene's rate, the display's where its sync really waits, else 60; sleeps
// on a steady beat instead of spinning; the web page's animation frames follow the same rules.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FramePacer.h"

using namespace platform;

namespace {

// Time moves only when the pacer sleeps or the test says so.
class FakeClock : public PacerClock {
public:
    double now() override {
        ++reads;
        return t;
    }
    void sleepUntil(double when) override {
        sleeps.push_back(when);
        if (when > t) t = when + lateness;
    }
    double t = 100.0;
    double lateness = 0.0;  // how late each sleep wakes
    int reads = 0;
    std::vector<double> sleeps;
};

TEST(FramePacerTest, TheRateIsTheScenesElseTheDisplaysWhereItsSyncWaitsElseSixty) {
    struct Case {
        const char* what;
        int target;
        bool vsync;
        bool shown;
        int rate;
    };
    const Case cases[] = {
        {"the scene's own", 50, true, true, 50},
        {"the scene's own, no sync", 50, false, true, 50},
        {"none set, the display's sync waits", -1, true, true, 0},
        {"none set, the sync does not wait", -1, false, true, FramePacer::kDefaultFps},
        {"none set, nothing shown to wait on", 0, true, false, FramePacer::kDefaultFps},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FramePacer pacer(clock);
        pacer.setDisplay(c.vsync, 60);
        EXPECT_EQ(pacer.pacedRate(c.target, c.shown), c.rate) << c.what;
    }
}

TEST(FramePacerTest, SleepsOnceUntilShortlyBeforeEachFrameIsDueOnASteadyBeat) {
    FakeClock clock;
    clock.lateness = 0.0003;  // each wake-up a little late
    FramePacer pacer(clock);
    EXPECT_DOUBLE_EQ(pacer.nextStep(), 1.0 / FramePacer::kDefaultFps);
    const double start = clock.t;
    for (int frame = 1; frame <= 5; ++frame) {
        clock.t += 0.004;  // the frame's own work
        const int readsBefore = clock.reads;
        pacer.waitForFrameEnd(50, true);
        EXPECT_LE(clock.reads - readsBefore, 1) << "it spins on the clock";
        ASSERT_EQ(clock.sleeps.size(), static_cast<std::size_t>(frame));
        // Late wake-ups do not push the beat back.
        EXPECT_NEAR(clock.sleeps.back(), start + 0.02 * frame - FramePacer::kWakeEarly, 1e-9);
        EXPECT_NEAR(pacer.nextStep(), frame == 1 ? 0.02 - FramePacer::kWakeEarly + 0.0003 : 0.02,
                    1e-9);
    }
}

TEST(FramePacerTest, AFrameMoreThanAFrameLateStartsTheBeatAgainInsteadOfRushing) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.nextStep();
    pacer.waitForFrameEnd(50, true);
    pacer.nextStep();
    clock.t += 0.5;  // a stall
    const double restart = clock.t;
    pacer.waitForFrameEnd(50, true);
    const std::size_t sleepsAfterStall = clock.sleeps.size();
    pacer.nextStep();
    clock.t += 0.001;
    pacer.waitForFrameEnd(50, true);
    // One frame's time from the stall's end, not a burst of frames to make up for it.
    ASSERT_EQ(clock.sleeps.size(), sleepsAfterStall + 1);
    EXPECT_NEAR(clock.sleeps.back(), restart + 0.02 - FramePacer::kWakeEarly, 1e-9);
}

TEST(FramePacerTest, ASyncThatDoesNotWaitIsFoundOutAndTheRateFallsToSixty) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.setDisplay(true, 60);
    pacer.nextStep();
    for (int frame = 0; frame < FramePacer::kQuickFramesToDistrust; ++frame) {
        EXPECT_TRUE(pacer.displayPaces()) << frame;
        pacer.waitForFrameEnd(-1, true);  // the display paces: no sleep
        clock.t += 0.001;                 // but showing the frame returned at once
        pacer.nextStep();
    }
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_FALSE(pacer.displayPaces());
    EXPECT_EQ(pacer.pacedRate(-1, true), FramePacer::kDefaultFps);
    pacer.waitForFrameEnd(-1, true);
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacerTest, ASyncThatWaitsKeepsPacing) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.setDisplay(true, 60);
    pacer.nextStep();
    for (int frame = 0; frame < 3 * FramePacer::kQuickFramesToDistrust; ++frame) {
        pacer.waitForFrameEnd(-1, true);
        clock.t += 1.0 / 60;
        pacer.nextStep();
    }
    EXPECT_TRUE(pacer.displayPaces());
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacerTest, AnimationFramesRunTheGameAtTheScenesRateOrOnEveryOne) {
    struct Case {
        int displayHz;
        int target;
        int frames;  // game frames run in one second of the display's frames
    };
    const Case cases[] = {{60, 50, 50}, {60, -1, 60}, {120, 50, 50}, {60, 30, 30}, {144, 60, 60}};
    for (const Case& c : cases) {
        FakeClock clock;
        FramePacer pacer(clock);
        int run = 0;
        for (int i = 0; i < c.displayHz; ++i) {
            if (pacer.frameDue(10.0 + static_cast<double>(i) / c.displayHz, c.target)) ++run;
        }
        EXPECT_NEAR(run, c.frames, 1) << c.displayHz << " Hz, target " << c.target;
    }
}

}  // namespace
