#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// Makes an object beat like a heart: a quick swell, a slower fall back to its resting size, a
// short rest, and again, for as long as the effect is switched on.
class HeartBeatAnimationEffect : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<HeartBeatAnimationEffect>& t);

    // How much bigger than at rest the object gets at the top of a beat.
    float intensity = 1.1f;
    // Speeds up both the swell and the fall; the rests stay as they are.
    float animSpeed = 1.0f;

    void firstFrame() override;
    void frame() override;

private:
    platform::Sequence animatePulse(platform::ObjectRef target);
    float pulseStep(float rate) const;
    static bool setScale(const platform::ObjectRef& target, float x, float y);

    bool animationFlag = false;
    float startScaleX = 0.0f;
    float startScaleY = 0.0f;
    float endScaleX = 0.0f;
    float endScaleY = 0.0f;
};

}  // namespace bunstack
