// The soak's watch for a screen that stopped answering.
#include <gtest/gtest.h>

#include "bot/ScreenWatch.h"
#include "platform/Engine.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kMinute = 3000;  // frames of a minute at the step

// The engine is declared first because the watch and the label are both built from it, and members
// are initialised in the order of declaration.
struct Watched {
    platform::Engine engine;
    bunstack::bot::ScreenWatch watch{engine};
    platform::GameObject& label = engine.createObject("Label");

    Watched() { label.text.emplace(); }
    // Frames on which the watch called the screen stuck.
    int stuckFrames(int frames) {
        int stuck = 0;
        for (int i = 0; i < frames; ++i) {
            engine.step(kStep);
            stuck += watch.stuck() ? 1 : 0;
        }
        return stuck;
    }
};

TEST(ScreenWatch, AStillScreenIsStuckOnceAfterAMinute) {
    Watched w;
    // Frames 1 to 2990 stay quiet and the single report falls within 2991 to 3010, which leaves
    // ten frames of tolerance around the minute.
    EXPECT_EQ(w.stuckFrames(kMinute - 10), 0);
    EXPECT_EQ(w.stuckFrames(20), 1);
    EXPECT_EQ(w.stuckFrames(kMinute), 0) << "one report per stuck stretch";
}

TEST(ScreenWatch, AChangeOnScreenStartsTheMinuteAgainButMovingArtDoesNot) {
    Watched w;
    EXPECT_EQ(w.stuckFrames(kMinute / 2), 0);
    w.label.text->text = "$20";
    // By here 1500 + 2990 = 4490 frames have run, well over a minute, so silence proves the new
    // text restarted the count. The next 20 frames reach 3010 since that change.
    EXPECT_EQ(w.stuckFrames(kMinute - 10), 0) << "the money changed: the screen answered";
    w.label.localPosition = {1.0f, 2.0f, 0.0f};
    EXPECT_EQ(w.stuckFrames(20), 1) << "a moved picture is no answer";
}

TEST(ScreenWatch, PausedTimeStillCounts) {
    Watched w;
    w.engine.time().setTimeScale(0.0f);
    EXPECT_EQ(w.stuckFrames(kMinute + 10), 1) << "a frozen pause panel is stuck too";
}

}  // namespace
