#pragma once

#include "platform/PacerClock.h"

namespace platform {

// When frames run, for every front-end: a scene's own frame rate where it sets one; otherwise
// the display's refresh where showing a frame really waits for it, else kDefaultFps. Between
// frames it sleeps until shortly before the next is due, on a steady beat, instead of spinning.
// A loop driven by the display's animation frames (the web page) asks frameDue() instead.
class FramePacer {
public:
    static constexpr int kDefaultFps = 60;
    // Woken this much before a frame is due: the timer's lateness, so that frames are not late.
    static constexpr double kWakeEarly = 0.0005;
    // Frames shown with vertical sync that come this much quicker than the display's refresh
    // in a row: the sync does not wait, and the pacer keeps time itself from then on.
    static constexpr int kQuickFramesToDistrust = 30;

    explicit FramePacer(PacerClock& clock) : clock_(clock) {}

    // What the renderer says of showing a frame: it waits for the display's refresh (`vsync`),
    // at `refreshRate` Hz (0 when the display does not say).
    void setDisplay(bool vsync, int refreshRate);
    // True while showing a frame is trusted to wait for the display.
    bool displayPaces() const { return vsync_; }

    // Real seconds since the previous call; the first frame counts as one at the default rate.
    double nextStep();
    // The rate frames are held to: `targetFps` when positive; otherwise 0 (the display paces)
    // when the frame was shown and vertical sync waits, else kDefaultFps.
    int pacedRate(int targetFps, bool shown) const;
    // After a frame, shown or not: sleeps until shortly before the next one is due.
    void waitForFrameEnd(int targetFps, bool shown);
    // For a loop the display calls on each of its frames (at time `now`): whether a game frame
    // is due on this one. Every one is, unless the scene sets a frame rate to hold to.
    bool frameDue(double now, int targetFps);

private:
    void watchSync(double interval);
    double nextDue(double period, double now);

    PacerClock& clock_;
    bool vsync_ = false;
    int refreshRate_ = 0;
    double last_ = 0.0;  // when the frame began
    bool started_ = false;
    double due_ = 0.0;  // when the next frame is due
    bool beating_ = false;
    bool lastPacedByDisplay_ = false;
    int quickFrames_ = 0;
};

}  // namespace platform
