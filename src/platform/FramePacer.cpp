#include "platform/FramePacer.h"

namespace platform {

void FramePacer::setDisplay(bool vsync, int refreshRate) {
    vsync_ = vsync;
    refreshRate_ = refreshRate > 0 ? refreshRate : 0;
    quickFrames_ = 0;
}

double FramePacer::nextStep() {
    const double now = clock_.now();
    const double step = started_ ? now - last_ : 1.0 / kDefaultFps;
    if (started_ && lastPacedByDisplay_) watchSync(step);
    started_ = true;
    last_ = now;
    return step;
}

// A refresh that really waits cannot come at twice the display's rate.
void FramePacer::watchSync(double interval) {
    const int refresh = refreshRate_ > 0 ? refreshRate_ : kDefaultFps;
    if (interval < 0.5 / refresh)
        ++quickFrames_;
    else
        quickFrames_ = 0;
    if (quickFrames_ >= kQuickFramesToDistrust) vsync_ = false;
}

int FramePacer::pacedRate(int targetFps, bool shown) const {
    if (targetFps > 0) return targetFps;
    return vsync_ && shown ? 0 : kDefaultFps;
}

// Frames are due on a steady beat, so a wake-up a little late does not slow the rate; a frame
// more than one whole frame late starts the beat again from now instead of rushing to catch up.
double FramePacer::nextDue(double period, double now) {
    if (!beating_) {
        due_ = (started_ ? last_ : now) + period;
        beating_ = true;
    } else {
        due_ += period;
    }
    if (due_ < now - period) due_ = now;
    return due_;
}

void FramePacer::waitForFrameEnd(int targetFps, bool shown) {
    const int rate = pacedRate(targetFps, shown);
    lastPacedByDisplay_ = rate == 0;
    if (rate == 0) {
        beating_ = false;
        return;
    }
    const double now = clock_.now();
    const double due = nextDue(1.0 / rate, now);
    if (due - kWakeEarly > now) clock_.sleepUntil(due - kWakeEarly);
}

bool FramePacer::frameDue(double now, int targetFps) {
    if (targetFps <= 0) {
        beating_ = false;
        return true;
    }
    const double period = 1.0 / targetFps;
    // The display's frames come a little early or late: a quarter of a frame counts as on time.
    if (beating_ && now + period / 4 < due_) return false;
    if (!beating_) {
        due_ = now;
        beating_ = true;
    }
    nextDue(period, now);
    return true;
}

}  // namespace platform
