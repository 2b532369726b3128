#pragma once

#include <optional>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace bunstack {

// A tap on a button counts only when the finger landed on that same button: a drag that merely
// ends over one (a plate on its way to a customer, let go on the end panel) taps nothing.
class ButtonTap {
public:
    // Once every frame, before tapped(): notes what a finger landing this frame pressed.
    void notePress(platform::Engine& engine, const std::optional<platform::Vec2>& pressPoint);
    // The object under a finger lifting this frame, if the press began on it too; else nothing.
    platform::GameObject* tapped(platform::Engine& engine,
                                 const std::optional<platform::Vec2>& releasePoint);

private:
    platform::ObjectRef pressed_;
};

}  // namespace bunstack
