/*
 * Moves anchored objects by the gap between the stage and the screen's safe area at the edges
 * their anchor names. The areas and the object count are compared first, and the object list is
 * walked only when one of them differs. Each moved object stores its shift, so later passes apply
 * differences.
 */
#include "platform/ScreenAnchors.h"

#include "platform/GameObject.h"

namespace platform {

// With the stage's left edge at -8 and the safe area's at -10, left is -2. An edge anchor shifts
// on one axis, a corner on both.
Vec2 ScreenAnchors::shiftFor(ScreenAnchor anchor, const Camera& camera) {
    const Area stage = camera.stageArea();
    const Area safe = camera.safeArea();
    const float left = safe.left - stage.left;
    const float right = safe.right - stage.right;
    const float top = safe.top - stage.top;
    const float bottom = safe.bottom - stage.bottom;
    switch (anchor) {
        case ScreenAnchor::TopLeft:
            return {left, top};
        case ScreenAnchor::Top:
            return {0.0f, top};
        case ScreenAnchor::TopRight:
            return {right, top};
        case ScreenAnchor::Left:
            return {left, 0.0f};
        case ScreenAnchor::Right:
            return {right, 0.0f};
        case ScreenAnchor::BottomLeft:
            return {left, bottom};
        case ScreenAnchor::Bottom:
            return {0.0f, bottom};
        case ScreenAnchor::BottomRight:
            return {right, bottom};
        case ScreenAnchor::None:
            break;
    }
    return {};
}

void ScreenAnchors::hold(const Camera& camera, const std::vector<GameObject*>& objects,
                         std::uint64_t made) {
    const Shape shape = shapeOf(camera);
    const Area stage = camera.stageArea();
    const Area safe = camera.safeArea();
    isSettled_ = false;
    // The camera's bits can change while both areas come out equal. Storing the new shape lets
    // holds() answer true next time without working the areas out again.
    if (held_ && made == made_ && stage == stage_ && safe == safe_) {
        settled_ = shape;
        isSettled_ = true;
        return;
    }
    held_ = true;
    made_ = made;
    stage_ = stage;
    safe_ = safe;
    for (GameObject* o : objects) {
        if (o->anchor == ScreenAnchor::None || o->isDestroyed()) continue;
        const Vec2 shift = shiftFor(o->anchor, camera);
        // An object already shifted by -2 whose anchor now asks for -3 moves by -1.
        const Vec2 change{shift.x - o->anchorShift_.x, shift.y - o->anchorShift_.y};
        if (change.x == 0.0f && change.y == 0.0f) continue;
        const Vec3 at = o->position();
        o->setPosition({at.x + change.x, at.y + change.y, at.z});
        o->anchorShift_ = shift;
    }
    isSettled_ = stage == stage_ && safe == safe_;  // not so for a camera gone NaN
    settled_ = shape;
}

}  // namespace platform
