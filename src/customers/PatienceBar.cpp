/*
 * Turns elapsed seconds into frames at the tuned rate, and those frames into lost patience and a
 * shorter bar. The bar agrees with the patience left only if drainedBy and shorten are given the
 * same frames. Nothing is stored here: the bar's own scale and position carry what has been
 * drained so far.
 */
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
    // At a rate of 50, 0.1 seconds stand for 5 frames, for which drainedBy takes 0.1 of patience.
    return dt * static_cast<float>(rate);
}

float PatienceBar::drainedBy(float frames) {
    return kDrainPerFrame * frames;
}

void PatienceBar::shorten(platform::GameObject& bar, float fullPatience, float frames) {
    platform::Vec3 scale = bar.localScale;
    // Divided by the full patience, which must not be zero, so that draining all of it takes 1 off
    // the scale.
    scale.x -= kDrainPerFrame / fullPatience * frames;
    bar.localScale = scale;
    platform::Vec3 p = bar.position();
    p.y -= kBarDropPerFrame / fullPatience * frames;
    bar.setPosition(p);
}

void PatienceBar::showLastThird(platform::GameObject& bar, const platform::Texture& look,
                                float left, float fullPatience) {
    if (!bar.renderer || look.name.empty()) return;
    // The boundary counts as low: with a full patience of 30 the look changes at 10.
    const bool low = left <= fullPatience / 3.0f;
    bar.renderer->material.mainTexture = low ? platform::Texture{look.name + "_low"} : look;
}

void PatienceBar::refill(platform::GameObject& bar) {
    const platform::Vec3 scale = bar.localScale;
    bar.localScale = {1.0f, scale.y, scale.z};
    const platform::Vec3 at = bar.localPosition;
    bar.localPosition = {0.0f, at.y, at.z};
}

}  // namespace bunstack
