#pragma once

namespace platform {

// How many fixed steps of game time the real time between drawn frames calls for. A game steps
// by the same kStep in every front-end, so a game played in the window or the page is the game
// its input replays headless. Real time left over waits for the next frame; after a stall (a
// slow frame, a page coming back) at most kMostPerFrame steps run and the rest is let go, so the
// game never runs to catch up.
class FixedSteps {
public:
    static constexpr double kStep = 0.02;
    static constexpr int kMostPerFrame = 4;

    // The steps due after `realSeconds` more of real time.
    int take(double realSeconds);
    // Real time gathered towards the next step.
    double pending() const { return pending_; }

private:
    double pending_ = 0.0;
};

}  // namespace platform
