#pragma once

#include <cstdint>
#include <vector>

#include "platform/Camera.h"
#include "platform/Components.h"

namespace platform {

class GameObject;

// Holds the objects anchored in the scene data to the screen's corners and edges: each stands
// as far inside the screen's safe area as it stands inside the 16:9 stage, so on a 16:9 screen
// without insets nothing moves. The move is kept as a shift, and a new screen moves the object
// by the change only, so where the game has put it meanwhile is kept.
class ScreenAnchors {
public:
    // How far an anchor moves its object on this camera's screen, in world units.
    static Vec2 shiftFor(ScreenAnchor anchor, const Camera& camera);

    // Brings every anchored live object to the shift of the screen as it is now. Looks at the
    // objects only when the screen or its insets changed or objects were made since last time
    // (`made` counts every object ever made).
    void hold(const Camera& camera, const std::vector<GameObject*>& objects, std::uint64_t made);

private:
    Area stage_;
    Area safe_;
    std::uint64_t made_ = 0;
    bool held_ = false;
};

}  // namespace platform
