#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace platform {
class Engine;
class GameObject;
class Input;
}  // namespace platform

namespace bunstack {

// The finger tests every game-scene behaviour shares, so that a press means the same thing to a
// dispenser, the plate, the grill and the bin.
class PointerInput {
public:
    // Press test of the game scene: the first touch while it moves, else mouse button 0 going
    // down this frame. A touch that only began or rests does not press.
    static std::optional<platform::Vec2> pressPoint(const platform::Input& input);
    // Release test: no touch at all and mouse button 0 not held.
    static bool released(const platform::Input& input);
    // Touch-down test of the back button: the first touch landing, else mouse button 0 going
    // down this frame (the press of the engine's tap delivery).
    static std::optional<platform::Vec2> touchDownPoint(const platform::Input& input);
    // Tap test of the menu screens: the first touch lifting, else mouse button 0 coming up (the
    // lift of the engine's tap delivery).
    static std::optional<platform::Vec2> tapPoint(const platform::Input& input);
    // Tap pick: a ray from the main camera through the screen point, no distance limit. The
    // object that carries the hit collider, or nothing.
    static platform::GameObject* pick(platform::Engine& engine, const platform::Vec2& screenPoint);
    // Press test and tap pick in one, for the common "was this object pressed" question.
    static platform::GameObject* pressed(platform::Engine& engine);
    // The world point under the finger at the carry depth (z = -0.5) where dragged items ride.
    static platform::Vec3 carryPoint(platform::Engine& engine);

    static constexpr float carryDepth = -0.5f;
};

}  // namespace bunstack
