#pragma once

#include <cstdint>
#include <cstring>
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
    // True when hold() would find nothing to do: no object made and the camera's shape the
    // same to the bit as when the areas last matched. Cheap enough for every frame: the step
    // asks it before calling hold().
    bool holds(const Camera& camera, std::uint64_t made) const {
        return isSettled_ && made == made_ && sameShape(shapeOf(camera), settled_);
    }

private:
    // What the camera works the stage and the safe area out from.
    struct Shape {
        float x = 0.0f;
        float y = 0.0f;
        float halfHeight = 0.0f;
        int width = 0;
        int height = 0;
        SafeInsets insets;
    };
    static Shape shapeOf(const Camera& camera) {
        return {camera.position->x,   camera.position->y,    camera.halfHeight,
                camera.screenWidth(), camera.screenHeight(), camera.safeInsets()};
    }
    static bool sameShape(const Shape& a, const Shape& b) {
        static_assert(sizeof(Shape) == 9 * sizeof(float), "compared as bits: no padding");
        return std::memcmp(&a, &b, sizeof(Shape)) == 0;
    }

    Area stage_;
    Area safe_;
    std::uint64_t made_ = 0;
    bool held_ = false;
    // The camera as it was when the areas last matched the ones held: while it stays so to the
    // bit, they still match, and a frame asks no more than that.
    Shape settled_;
    bool isSettled_ = false;
};

}  // namespace platform
