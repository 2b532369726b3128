/*
 * Remembers which object was picked where the finger landed and compares it with the one picked
 * where it lifts. Since notePress runs first, a press and release in the same frame still make a
 * tap.
 */
#include "game/ButtonTap.h"

#include "game/PointerInput.h"
#include "platform/GameObject.h"

namespace bunstack {

void ButtonTap::notePress(platform::Engine& engine,
                          const std::optional<platform::Vec2>& pressPoint) {
    if (!pressPoint) return;
    platform::GameObject* hit = PointerInput::pick(engine, *pressPoint);
    // A press on nothing clears the earlier object, so an old press cannot pair with a new
    // release.
    pressed_ = hit ? hit->ref() : platform::ObjectRef{};
}

platform::GameObject* ButtonTap::tapped(platform::Engine& engine,
                                        const std::optional<platform::Vec2>& releasePoint) {
    if (!releasePoint) return nullptr;
    platform::GameObject* hit = PointerInput::pick(engine, *releasePoint);
    const bool sameButton = hit && pressed_.get() == hit;
    pressed_ = {};  // one press, one tap
    return sameButton ? hit : nullptr;
}

}  // namespace bunstack
