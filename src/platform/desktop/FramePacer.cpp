/*
 * Measures the time between frames and holds a frame to its length. nextStep() must open the
 * frame, since waitForFrameEnd() counts from the moment it stamps.
 */
#include "platform/desktop/FramePacer.h"

namespace platform::desktop {

FramePacer::FramePacer() : frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::seconds(Uint64 from, Uint64 to) const {
    return static_cast<double>(to - from) / static_cast<double>(frequency_);
}

double FramePacer::nextStep() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double step = last_ == 0 ? 1.0 / kDefaultFps : seconds(last_, now);
    last_ = now;
    frameStart_ = now;
    return step;
}

void FramePacer::waitForFrameEnd(int fps, bool vsync) {
    if (fps <= 0) {
        if (vsync) return;
        fps = kDefaultFps;
    }
    const double frame = 1.0 / fps;
    for (;;) {
        // At 60 fps with 5 ms used, about 11.7 ms are left: it sleeps 9 ms, then loops without
        // sleeping.
        const double left = frame - seconds(frameStart_, SDL_GetPerformanceCounter());
        if (left <= 0.0) return;
        // Sleep most of it; the last couple of milliseconds are spun for an even pace.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.002) * 1000.0));
    }
}

}  // namespace platform::desktop
