/*
 * Reduces the visible state of the screen to one number per frame and adds up the time for which
 * that number stays the same. A change starts a new stretch and allows a new report.
 */
#include "bot/ScreenWatch.h"

#include <functional>

#include "platform/Engine.h"

namespace bunstack::bot {

namespace {

void mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

std::uint64_t hashOf(const std::string& s) {
    return std::hash<std::string>{}(s);
}

}  // namespace

std::uint64_t ScreenWatch::fingerprint() const {
    std::uint64_t h = hashOf(engine_.activeSceneName());
    for (const platform::GameObject* o : engine_.liveObjects()) {
        if (!o->activeInHierarchy()) continue;
        mix(h, hashOf(o->name));
        if (o->text) mix(h, hashOf(o->text->text));
        if (o->renderer && o->renderer->enabled)
            mix(h, hashOf(o->renderer->material.mainTexture.name));
        // Pressable and blocked get different numbers and no collider adds nothing, so switching a
        // button off counts as a change.
        if (o->collider) mix(h, o->collider->enabled ? 3 : 5);
    }
    return h;
}

bool ScreenWatch::stuck() {
    const std::uint64_t now = fingerprint();
    if (now != last_) {
        last_ = now;
        still_ = 0.0;
        reported_ = false;
        return false;
    }
    still_ += engine_.time().unscaledDeltaTimeExact();
    // still_ keeps growing after the report, so stillFor gives the full length.
    if (still_ < kStuckSeconds || reported_) return false;
    reported_ = true;
    return true;
}

void ScreenWatch::reset() {
    // last_ is kept, so an unchanged screen is reported again after another 60 seconds.
    still_ = 0.0;
    reported_ = false;
}

}  // namespace bunstack::bot
