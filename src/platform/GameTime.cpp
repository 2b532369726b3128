/*
 * Clamps the real step before scaling: a 2 s stall at scale 0.5 adds 0.05 s.
 */
#include "platform/GameTime.h"

#include <algorithm>

namespace platform {

void GameTime::advance(double realStep) {
    unscaledDelta_ = std::clamp(realStep, 0.0, kMaxStep);
    delta_ = unscaledDelta_ * static_cast<double>(timeScale_);
    sinceStart_ += delta_;
    sinceSceneLoad_ += delta_;
    ++frames_;
}

}  // namespace platform
