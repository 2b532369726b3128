#pragma once

#include "platform/Components.h"

namespace platform {
class GameObject;
}

namespace bunstack {

// The patience a seated customer loses, and its bar: the drain was tuned per frame at the game
// scene's rate and is scaled by the platform's target rate, so it counts game time, not frames.
class PatienceBar {
public:
    // The frames at the tuned rate that `dt` seconds stand for at `targetFrameRate`.
    static float framesIn(float dt, int targetFrameRate);
    // The patience those frames take.
    static float drainedBy(float frames);
    // The bar's foreground shrinks and drops with the patience left.
    static void shorten(platform::GameObject& bar, float fullPatience, float frames);
    // In its last third the bar shows a striped look ("<look>_low") as well as its colour.
    static void showLastThird(platform::GameObject& bar, const platform::Texture& look, float left,
                              float fullPatience);
    // Full again, after a candy.
    static void refill(platform::GameObject& bar);
};

}  // namespace bunstack
