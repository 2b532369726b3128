/*
 * Measures the box a text covers and works out the move that brings one box inside another.
 * textBox joins the object's own text with those of its children, stage derives the room from the
 * camera, and shiftInto compares two boxes one axis at a time. An empty box means there is nothing
 * to place and leads to no shift. The functions only compute; moving the object is left to the
 * caller.
 */
#include "effects/OnStage.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextExtent.h"

namespace bunstack {

namespace {

constexpr float kStageAspect = 16.0f / 9.0f;

// An empty target is replaced, not joined: its zero edges would otherwise stretch the result to
// the world's origin.
void add(OnStage::Box& to, const OnStage::Box& box) {
    if (box.empty()) return;
    if (to.empty()) {
        to = box;
        return;
    }
    to.left = std::min(to.left, box.left);
    to.right = std::max(to.right, box.right);
    to.bottom = std::min(to.bottom, box.bottom);
    to.top = std::max(to.top, box.top);
}

// The lines are centred on the object's place; left, middle or right of them by the anchor.
OnStage::Box ownText(const platform::GameObject& o) {
    if (!o.text || o.text->text.empty() || !o.activeInHierarchy()) return {};
    const platform::Mat4& world = o.localToWorld();
    const platform::Vec3 at = world.point({});
    const float size = o.engine().lineSize(*o.text);
    const float lineHeight = size * world.vector({0, 1, 0}).length();
    // The length of the transformed axis holds the scale but not the rotation, so a turned text is
    // measured as if it were upright.
    const float unitWidth = size * world.vector({1, 0, 0}).length();
    const float width = platform::TextExtent::widestLine(o.text->text) * unitWidth;
    const float height = static_cast<float>(platform::TextExtent::lines(o.text->text)) * lineHeight;
    // For a width of 4 at x 10, the middle anchor spans 8 to 12, Left 10 to 14 and Right 6 to 10.
    float left = at.x - width / 2.0f;
    if (o.text->anchor == platform::TextAnchor::Left) left = at.x;
    if (o.text->anchor == platform::TextAnchor::Right) left = at.x - width;
    OnStage::Box box{left, left + width, at.y - height / 2.0f, at.y + height / 2.0f};
    // An infinite or NaN edge would carry over into the shift, so such a text counts as empty.
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.bottom) ||
        !std::isfinite(box.top)) {
        return {};
    }
    return box;
}

// In a room from 0 to 10, a box from -2 to 3 moves by 2, one from 8 to 13 by -3, and one from 0 to
// 14, too big to fit, by -2 to share its centre.
float shiftAlong(float low, float high, float roomLow, float roomHigh) {
    if (high - low > roomHigh - roomLow) return (roomLow + roomHigh) / 2.0f - (low + high) / 2.0f;
    if (low < roomLow) return roomLow - low;
    if (high > roomHigh) return roomHigh - high;
    return 0.0f;
}

}  // namespace

OnStage::Box OnStage::stage(const platform::Camera& camera) {
    const float halfHeight = camera.halfHeight;
    // A half height of 9 gives a half width of 16.
    const float halfWidth = halfHeight * kStageAspect;
    return {camera.position->x - halfWidth, camera.position->x + halfWidth,
            camera.position->y - halfHeight, camera.position->y + halfHeight};
}

OnStage::Box OnStage::textBox(const platform::GameObject& object) {
    Box box = ownText(object);
    // Only direct children are measured; texts nested deeper do not widen the box.
    for (const platform::GameObject* child : object.children())
        add(box, ownText(*child));
    return box;
}

platform::Vec2 OnStage::shiftInto(const Box& box, const Box& room) {
    if (box.empty() || room.empty()) return {};
    return {shiftAlong(box.left, box.right, room.left, room.right),
            shiftAlong(box.bottom, box.top, room.bottom, room.top)};
}

}  // namespace bunstack
