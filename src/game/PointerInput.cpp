/*
 * Turns touch and mouse state into screen points, and screen points into the object hit or a world
 * position. The points are optional: without a press the value is empty, and the combined
 * press-and-pick test then casts no ray.
 */
#include "game/PointerInput.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/TapDelivery.h"

namespace bunstack {

using platform::TouchPhase;

std::optional<platform::Vec2> PointerInput::pressPoint(const platform::Input& input) {
    // Only touch 0 counts here; while it is down but not moving, the test falls through to the
    // mouse button.
    if (input.touchCount() > 0 && input.touch(0).phase == TouchPhase::Moved) {
        return input.touch(0).position;
    }
    if (input.mouseButtonDown()) {
        return input.mousePosition();
    }
    return std::nullopt;
}

bool PointerInput::released(const platform::Input& input) {
    return input.touchCount() == 0 && !input.mouseButton();
}

std::optional<platform::Vec2> PointerInput::touchDownPoint(const platform::Input& input) {
    return platform::TapDelivery::pressPoint(input);
}

std::optional<platform::Vec2> PointerInput::tapPoint(const platform::Input& input) {
    return platform::TapDelivery::releasePoint(input);
}

platform::GameObject* PointerInput::pick(platform::Engine& engine,
                                         const platform::Vec2& screenPoint) {
    auto hit = engine.raycast(engine.camera().screenPointToRay(screenPoint));
    return hit ? hit->object : nullptr;
}

platform::GameObject* PointerInput::pressed(platform::Engine& engine) {
    auto point = pressPoint(engine.input());
    return point ? pick(engine, *point) : nullptr;
}

platform::Vec3 PointerInput::carryPoint(platform::Engine& engine) {
    // The x and y come from the mouse position; the z the camera returns is replaced by the carry
    // depth.
    platform::Vec3 p = engine.camera().screenToWorld(engine.input().mousePosition(), 0.0f);
    p.z = carryDepth;
    return p;
}

}  // namespace bunstack
