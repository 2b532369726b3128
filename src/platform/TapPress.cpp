#include "platform/TapPress.h"

#include "platform/Engine.h"

namespace platform {

void TapPress::press(Engine& engine, const std::optional<Vec2>& pressPoint) {
    if (!pressPoint) return;
    GameObject* hit = hitAt(engine, *pressPoint);
    pressed_ = hit ? hit->ref() : ObjectRef{};
}

GameObject* TapPress::release(Engine& engine, const std::optional<Vec2>& releasePoint) {
    if (!releasePoint) return nullptr;
    GameObject* const pressed = pressed_.get();
    pressed_ = {};
    // Nothing was pressed: the lift cannot tap anything, so there is nothing to cast for.
    if (!pressed) return nullptr;
    return hitAt(engine, *releasePoint) == pressed ? pressed : nullptr;
}

GameObject* TapPress::hitAt(Engine& engine, const Vec2& screenPoint) {
    const std::optional<RaycastHit> hit =
        engine.raycast(engine.camera().screenPointToRay(screenPoint));
    return hit ? hit->object : nullptr;
}

}  // namespace platform
