#include "platform/FixedSteps.h"

#include <cmath>

namespace platform {

namespace {
// A frame that comes a hair early (a 50 Hz display's beat measured in floating seconds) still
// counts as a whole step, so a steady beat at the step's rate gives one step every frame.
constexpr double kSlack = 0.001;
}  // namespace

int FixedSteps::take(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    pending_ += realSeconds;
    int steps = 0;
    while (pending_ + kSlack >= kStep && steps < kMostPerFrame) {
        pending_ -= kStep;
        ++steps;
    }
    // What is still owed after the most steps a frame may take is let go.
    if (pending_ + kSlack >= kStep) pending_ = 0.0;
    return steps;
}

}  // namespace platform
