#pragma once

#include <optional>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace platform {

class Engine;
class GameObject;

// A tap on a button counts only when the finger landed on that same button: a drag that merely
// ends over one (a plate on its way to a customer, let go on the end panel; a bun carried from
// its dispenser onto the guide's skip) taps nothing. One press, one tap: the press is forgotten
// when the finger lifts. Every way a screen takes taps goes through this.
class TapPress {
public:
    // Notes what a finger landing this frame pressed (nothing, if it landed on nothing).
    void press(Engine& engine, const std::optional<Vec2>& pressPoint);
    // The object under a finger lifting this frame, if the press began on it too; else nothing.
    GameObject* release(Engine& engine, const std::optional<Vec2>& releasePoint);
    void forget() { pressed_ = {}; }

    // The object a ray from the main camera through the screen point hits first, or nothing.
    static GameObject* hitAt(Engine& engine, const Vec2& screenPoint);

private:
    ObjectRef pressed_;
};

}  // namespace platform
