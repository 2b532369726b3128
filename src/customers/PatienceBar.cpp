#include "customers/PatienceBar.h"

#include "platform/GameObject.h"

namespace bunstack {

namespace {

constexpr float kDrainPerFrame = 0.02f;
constexpr float kBarDropPerFrame = 0.021f;
// Without a target rate the drain would run backwards; take the game scene's rate then.
constexpr int kFallbackFrameRate = 50;

}  // namespace

float PatienceBar::framesIn(float dt, int targetFrameRate) {
    const int rate = targetFrameRate > 0 ? targetFrameRate : kFallbackFrameRate;
    return dt * static_cast<float>(rate);
}

float PatienceBar::drainedBy(float frames) {
    return kDrainPerFrame * frames;
}

void PatienceBar::shorten(platform::GameObject& bar, float fullPatience, float frames) {
    bar.localScale.x -= kDrainPerFrame / fullPatience * frames;
    platform::Vec3 p = bar.position();
    p.y -= kBarDropPerFrame / fullPatience * frames;
    bar.setPosition(p);
}

void PatienceBar::refill(platform::GameObject& bar) {
    bar.localScale.x = 1.0f;
    bar.localPosition.x = 0.0f;
}

}  // namespace bunstack
