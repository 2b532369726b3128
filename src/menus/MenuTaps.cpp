#include "menus/MenuTaps.h"

#include "game/MotionSetting.h"
#include "game/PointerInput.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {
constexpr float kPulseGrowth = 1.1f;
}

MenuTaps::MenuTaps(platform::Behaviour& owner, const platform::ButtonTable& table, Options options)
    : owner_(owner), table_(table), options_(options) {}

void MenuTaps::gate(bool canTap) {
    press_.press(owner_.engine(), PointerInput::touchDownPoint(owner_.input()));
    if (canTap && !leaving_) owner_.startSequence(tapManager());
}

platform::Sequence MenuTaps::tapManager() {
    platform::GameObject* hit =
        press_.release(owner_.engine(), PointerInput::tapPoint(owner_.input()));
    if (!hit) co_return;
    if (options_.logHitName) owner_.log().write(hit->name);
    if (options_.popOnEveryHit) AdvertisingSystem::ADShowPop();
    const platform::ButtonBinding* button = table_.choose(*hit);
    if (!button) co_return;
    if (!platform::ButtonTable::invoke(owner_.gameObject(), *button, hit->ref())) {
        owner_.log().write("Button " + hit->name + ": " + button->label() + " is no longer there");
    }
}

platform::Sequence MenuTaps::animateButton(platform::ObjectRef button, float speed, bool* canTap) {
    if (!button) co_return;
    if (canTap) *canTap = false;
    const platform::Vec3 start = button->localScale;
    const platform::Vec3 peak{start.x * kPulseGrowth, start.y * kPulseGrowth, start.z};
    const platform::GameTime& clock = owner_.time();

    // With less motion the pulse keeps its time (the screen waits as long) but not its swell.
    const bool swell = !MotionSetting::less();
    bool reachedPeak = !swell;
    for (float t = 0.0f; t <= 1.0f;) {
        t += clock.deltaTime() * speed;
        if (!button) break;
        if (swell) {
            button->localScale = {platform::smoothStep(start.x, peak.x, t),
                                  platform::smoothStep(start.y, peak.y, t), button->localScale->z};
        }
        co_await platform::waitFrame();
    }
    if (swell && button) reachedPeak = button->localScale->x >= peak.x;
    float r = 0.0f;
    if (button && reachedPeak) {
        while (r <= 1.0f) {
            r += clock.deltaTime() * speed;
            if (!button) break;
            if (swell) {
                button->localScale = {platform::smoothStep(peak.x, start.x, r),
                                      platform::smoothStep(peak.y, start.y, r),
                                      button->localScale->z};
            }
            co_await platform::waitFrame();
        }
    }
    // A button that vanished mid-pulse must not leave the whole screen deaf.
    if (canTap && (r >= 1.0f || !button)) *canTap = true;
}

void MenuTaps::playSfx(platform::GameObject& object, const platform::SoundClip& clip) {
    platform::SoundSource& source = object.sound ? *object.sound : object.addSound();
    source.playUnlessPlaying(clip);
}

}  // namespace bunstack
