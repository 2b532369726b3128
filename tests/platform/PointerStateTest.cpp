// What the window or the page heard between two frames, as the game sees it frame by frame: each
// press and release where it happened, and what came after it on the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/PointerState.h"

using platform::Input;
using platform::PointerState;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// The three points differ in x, so comparing x alone is enough to tell them apart in the finger
// test.
const Vec2 kA{100, 100};
const Vec2 kB{300, 120};
const Vec2 kC{600, 140};

// One frame as the engine sees it.
struct Seen {
    // The three button answers are separate because a press frame is both down and held, while a
    // release frame is up and no longer held.
    bool down, held, up;
    Vec2 at;
};

// Plays one frame. The input is opened for the frame first, then the pointer hands over what is
// due, and only then are touches mirrored to the mouse, since the mirror needs this frame's
// touches.
Seen frame(PointerState& pointer, Input& input, long n) {
    input.beginFrame();
    pointer.poll(n, input);
    input.mirrorTouchAsMouse();
    return {input.mouseButtonDown(), input.mouseButton(), input.mouseButtonUp(),
            input.mousePosition()};
}

TEST(PointerState, WhatCameInOneFrameIsShownInTheOrderItHappened) {
    struct Case {
        std::string name;
        std::function<void(PointerState&)> before;  // heard and shown on frame 1
        std::function<void(PointerState&)> heard;   // all heard before frame 2
        std::vector<Seen> frames;                   // frames 2, 3, ...
    };
    const auto nothing = [](PointerState&) {};
    const Case cases[] = {
        {"a press already moving away is seen where it went down",
         nothing,
         [](PointerState& p) {
             // The press takes frame 2 for itself at kA. The moves wait for frame 3, which shows
             // only the last place, kC; kB is never seen.
             p.pressMouse(kA);
             p.moveMouse(kB);
             p.moveMouse(kC);
         },
         {{true, true, false, kA}, {false, true, false, kC}, {false, true, false, kC}}},
        {"a press, a drag and the release in one late frame",
         nothing,
         [](PointerState& p) {
             // Press and release cannot share a frame, so the release moves to frame 3. It is
             // shown at kC, where the button was let go.
             p.pressMouse(kA);
             p.moveMouse(kB);
             p.releaseMouse(kC);
         },
         {{true, true, false, kA}, {false, false, true, kC}, {false, false, false, kC}}},
        {"a quick tap: press now, release next frame",
         nothing,
         [](PointerState& p) {
             p.pressMouse(kA);
             p.releaseMouse(kA);
         },
         {{true, true, false, kA}, {false, false, true, kA}, {false, false, false, kA}}},
        {"a release and the next press: the drop where it was let go, then the press",
         [](PointerState& p) { p.pressMouse(kA); },
         [](PointerState& p) {
             // Here the release comes first and takes frame 2 at kB; the new press waits for frame
             // 3. Shown together, the drop would seem to happen at kC.
             p.releaseMouse(kB);
             p.moveMouse(kC);
             p.pressMouse(kC);
         },
         {{false, false, true, kB}, {true, true, false, kC}, {false, true, false, kC}}},
        {"a release already moving away is seen where it was let go",
         [](PointerState& p) { p.pressMouse(kA); },
         [](PointerState& p) {
             p.releaseMouse(kB);
             p.moveMouse(kC);
         },
         {{false, false, true, kB}, {false, false, false, kC}}},
        {"a press while held is no second press",
         [](PointerState& p) { p.pressMouse(kA); },
         [](PointerState& p) {
             // The second press is ignored and holds nothing back, so the move to kC shows at once
             // on frame 2.
             p.pressMouse(kB);
             p.moveMouse(kC);
         },
         {{false, true, false, kC}, {false, true, false, kC}}},
        {"a release with nothing held does nothing",
         nothing,
         [](PointerState& p) {
             // No button was down, so there is no release to give a frame to and the move shows at
             // once.
             p.releaseMouse(kA);
             p.moveMouse(kB);
         },
         {{false, false, false, kB}}},
    };
    for (const Case& c : cases) {
        PointerState pointer;
        Input input;
        c.before(pointer);
        // Frame 1 is played even when nothing came before, so that the expected frames start at 2
        // in each case.
        frame(pointer, input, 1);
        c.heard(pointer);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Seen seen = frame(pointer, input, static_cast<long>(i) + 2);
            const Seen& want = c.frames[i];
            const std::string where = c.name + ", frame " + std::to_string(i + 2);
            EXPECT_EQ(seen.down, want.down) << where;
            EXPECT_EQ(seen.held, want.held) << where;
            EXPECT_EQ(seen.up, want.up) << where;
            EXPECT_EQ(seen.at.x, want.at.x) << where;
            EXPECT_EQ(seen.at.y, want.at.y) << where;
        }
    }
}

TEST(PointerState, AFingerBeginsWhereItTouched) {
    struct Case {
        std::string name;
        std::function<void(PointerState&)> heard;
        std::vector<TouchPhase> phases;
        std::vector<Vec2> at;
    };
    const Case cases[] = {
        {"touched and already moving",
         [](PointerState& p) {
             // The finger begins at kA, moves straight to kC on the second frame, and rests there
             // on the third because nothing new was heard.
             p.fingerDown(1, kA);
             p.fingerMove(1, kB);
             p.fingerMove(1, kC);
         },
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary},
         {kA, kC, kC}},
        {"touched, slid and lifted in one frame",
         [](PointerState& p) {
             // The slide to kB vanishes between the touch and the lift, which ends at its own
             // place, kC.
             p.fingerDown(1, kA);
             p.fingerMove(1, kB);
             p.fingerUp(1, kC);
         },
         {TouchPhase::Began, TouchPhase::Ended},
         {kA, kC}},
    };
    for (const Case& c : cases) {
        PointerState pointer;
        Input input;
        c.heard(pointer);
        for (std::size_t i = 0; i < c.phases.size(); ++i) {
            // Nothing was played beforehand here, so index 0 is frame 1.
            const Seen seen = frame(pointer, input, static_cast<long>(i) + 1);
            const std::string where = c.name + ", frame " + std::to_string(i + 1);
            // The touch still counts as one on the frame where it ends.
            ASSERT_EQ(input.touchCount(), 1) << where;
            EXPECT_EQ(input.touch(0).phase, c.phases[i]) << where;
            EXPECT_EQ(input.touch(0).position.x, c.at[i].x) << where;
            EXPECT_EQ(seen.at.x, c.at[i].x) << where << " (the mouse mirrors the finger)";
            // The mirrored mouse goes down on the first frame only, whatever the finger does next.
            EXPECT_EQ(seen.down, i == 0) << where;
        }
    }
}

}  // namespace
