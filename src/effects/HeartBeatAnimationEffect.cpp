/*
 * Runs each beat as one coroutine that changes the object's x and y scale. firstFrame records the
 * resting and the peak size and raises animationFlag; frame lowers the flag and starts
 * animatePulse, which raises it again once the beat is over. The flag thus keeps two pulses from
 * running at once. The peak is worked out a single time, so a later change of intensity has no
 * effect on it, while animSpeed is read at each step.
 */
#include "effects/HeartBeatAnimationEffect.h"

#include "game/MotionSetting.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {
constexpr double kRestSeconds = 0.1;
constexpr float kGrowRate = 5.5f;
constexpr float kShrinkRate = 2.0f;

}  // namespace

void HeartBeatAnimationEffect::describe(platform::TypeBuilder<HeartBeatAnimationEffect>& t) {
    t.name("HeartBeatAnimationEffect")
        .field("intensity", &HeartBeatAnimationEffect::intensity)
        .field("animSpeed", &HeartBeatAnimationEffect::animSpeed)
        .field("animationFlag", &HeartBeatAnimationEffect::animationFlag)
        .field("startScaleX", &HeartBeatAnimationEffect::startScaleX)
        .field("startScaleY", &HeartBeatAnimationEffect::startScaleY)
        .field("endScaleX", &HeartBeatAnimationEffect::endScaleX)
        .field("endScaleY", &HeartBeatAnimationEffect::endScaleY);
}

void HeartBeatAnimationEffect::firstFrame() {
    animationFlag = true;
    const platform::Vec3& scale = gameObject().localScale;
    startScaleX = scale.x;
    startScaleY = scale.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
}

void HeartBeatAnimationEffect::frame() {
    // With less motion the object rests at its size.
    if (!animationFlag || MotionSetting::less()) return;
    // Lowered before the pulse starts, or the next frame would start a second one on top of it.
    // The motion setting is tested only here, so a beat already under way runs to its end.
    animationFlag = false;
    startSequence(animatePulse(gameObject().ref()));
}

platform::Sequence HeartBeatAnimationEffect::animatePulse(platform::ObjectRef target) {
    co_await platform::waitSeconds(kRestSeconds);
    // The step is added before the scale is set, so the last pass has t beyond 1 and the peak is
    // reached before the loop ends.
    for (float t = 0.0f; t <= 1.0f;) {
        t += pulseStep(kGrowRate);
        if (!setScale(target, platform::smoothStep(startScaleX, endScaleX, t),
                      platform::smoothStep(startScaleY, endScaleY, t)))
            co_return;
        co_await platform::waitFrame();
    }
    // The object may have gone during the wait, so the reference is tested again before its scale
    // is read.
    if (target && target->localScale->x >= endScaleX) {
        for (float r = 0.0f; r <= 1.0f;) {
            r += pulseStep(kShrinkRate);
            if (!setScale(target, platform::smoothStep(endScaleX, startScaleX, r),
                          platform::smoothStep(endScaleY, startScaleY, r)))
                co_return;
            co_await platform::waitFrame();
        }
    }
    // The next beat is allowed only from here, once the width is back at rest.
    if (target && target->localScale->x <= startScaleX) {
        co_await platform::waitSeconds(kRestSeconds);
        animationFlag = true;
    }
}

float HeartBeatAnimationEffect::pulseStep(float rate) const {
    // With frames of 0.02 seconds and animSpeed 1, the swell moves 0.11 a frame and takes 10
    // frames; the fall moves 0.04 and takes about 25.
    return time().deltaTime() * rate * animSpeed;
}

// Depth stays as the scene set it: the beat is flat.
bool HeartBeatAnimationEffect::setScale(const platform::ObjectRef& target, float x, float y) {
    if (!target) return false;
    target->localScale = {x, y, target->localScale->z};
    return true;
}

}  // namespace bunstack
