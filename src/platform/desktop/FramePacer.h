#pragma once

#include <SDL.h>

namespace platform::desktop {

// Real time between frames, and the wait that holds the loop to the frame rate the game asks for.
class FramePacer {
public:
    static constexpr int kDefaultFps = 60;

    FramePacer();
    // Seconds since the previous call; the first frame counts as one at the default rate.
    double nextStep();
    // Waits until a frame at `fps` is over (fps <= 0: the default rate, or none when the
    // display's vertical sync already paces us).
    void waitForFrameEnd(int fps, bool vsync);

private:
    double seconds(Uint64 from, Uint64 to) const;

    Uint64 frequency_;
    Uint64 last_ = 0;
    Uint64 frameStart_ = 0;
};

}  // namespace platform::desktop
