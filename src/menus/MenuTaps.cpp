#include "menus/MenuTaps.h"

#include "game/MotionSetting.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {
constexpr float kPulseGrowth = 1.1f;
// The phone's rule: the lift over the button the press began on.
constexpr platform::TapDelivery::Mode kMenuTaps{.on = platform::TapDelivery::On::Lift,
                                                .mouseOnly = false};
}  // namespace

MenuTaps::MenuTaps(platform::Behaviour& owner, const platform::ButtonTable& table, Options options)
    : owner_(owner), table_(table), options_(options) {}

// A closed gate still notes the press, so a lift after the gate opens counts where it began.
void MenuTaps::gate(bool canTap) {
    if (canTap && !leaving_) {
        owner_.startSequence(tapManager());
    } else {
        owner_.engine().taps().take(owner_, *this, kMenuTaps, false);
    }
}

platform::Sequence MenuTaps::tapManager() {
    owner_.engine().taps().take(owner_, *this, kMenuTaps);
    co_return;
}

void MenuTaps::tapped(platform::GameObject& hit) {
    // A tap given as if tapped comes outside the gate: a screen on its way out takes none.
    if (leaving_) return;
    if (options_.logHitName) owner_.log().write(hit.name);
    if (options_.popOnEveryHit) AdvertisingSystem::ADShowPop();
    platform::TapDelivery::invoke(owner_, table_, hit);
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
    // An object without a sound source gets one at its first click.
    platform::SoundSource& source = object.sound ? *object.sound : object.addSound();
    source.playUnlessPlaying(clip);
}

}  // namespace bunstack
