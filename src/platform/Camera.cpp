/*
 * Converts between screen pixels and world units for an orthographic camera that keeps a 16:9
 * stage wholly in view. The screen's shape decides which half-extent is fixed by the stage and
 * which is stretched to the screen's edge. The areas, the conversions both ways and the rays all
 * build on those two half-extents, so they agree with one another.
 */
#include "platform/Camera.h"

#include <algorithm>

namespace platform {

void Camera::setScreenSize(int width, int height) {
    // At least one pixel each way, since the aspect and the conversions divide by these sizes.
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    CastWrites::bump();
}

// Decided in whole numbers, so a 16:9 screen takes exactly the arithmetic it always took.
bool Camera::screenIsWider() const {
    // Cross-multiplied instead of divided: 1280x720 gives 11520 on both sides. Equality counts as
    // wider, so a stage-shaped screen takes that branch.
    return static_cast<long long>(width_) * kStageHigh >=
           static_cast<long long>(height_) * kStageWide;
}

bool Camera::screenIsStageShaped() const {
    return static_cast<long long>(width_) * kStageHigh ==
           static_cast<long long>(height_) * kStageWide;
}

float Camera::stageHalfWidth() const {
    return halfHeight * static_cast<float>(kStageWide) / static_cast<float>(kStageHigh);
}

float Camera::halfWidth() const {
    // With halfHeight 5, a 2000x1000 screen gives 10, while any screen narrower than 16:9 stays at
    // about 8.89.
    return screenIsWider() ? halfHeight * aspect() : stageHalfWidth();
}

float Camera::viewHalfHeight() const {
    // On a 1024x768 screen with halfHeight 5 this is about 8.89 / 1.333 = 6.67, so the view runs
    // 1.67 past the stage above and below.
    return screenIsWider() ? halfHeight.get() : stageHalfWidth() / aspect();
}

Area Camera::viewArea() const {
    const float w = halfWidth();
    const float h = viewHalfHeight();
    return {position->x - w, position->y - h, position->x + w, position->y + h};
}

Area Camera::stageArea() const {
    if (screenIsStageShaped()) return viewArea();
    const float w = stageHalfWidth();
    return {position->x - w, position->y - halfHeight, position->x + w, position->y + halfHeight};
}

Area Camera::stageOnScreen() const {
    if (screenIsStageShaped())
        return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    const Area stage = stageArea();
    const Vec2 low = worldToScreen({stage.left, stage.bottom, 0.0f});
    const Vec2 high = worldToScreen({stage.right, stage.top, 0.0f});
    return {low.x, low.y, high.x, high.y};
}

Area Camera::safeArea() const {
    const Area view = viewArea();
    // One factor serves both axes because the view has the screen's own aspect.
    const float perPixel = 2.0f * halfWidth() / static_cast<float>(width_);
    const auto inset = [](float pixels) { return std::max(pixels, 0.0f); };
    return {view.left + inset(insets_.left) * perPixel,
            view.bottom + inset(insets_.bottom) * perPixel,
            view.right - inset(insets_.right) * perPixel, view.top - inset(insets_.top) * perPixel};
}

Vec3 Camera::screenToWorld(const Vec2& screen, float depth) const {
    // Maps pixels to -1..1 across the view: x = 0 is the left edge, width_ / 2 the camera's
    // centre, width_ the right edge.
    const float u = screen.x / static_cast<float>(width_) * 2.0f - 1.0f;
    const float v = screen.y / static_cast<float>(height_) * 2.0f - 1.0f;
    return {position->x + u * halfWidth(), position->y + v * viewHalfHeight(), position->z + depth};
}

Vec2 Camera::worldToScreen(const Vec3& world) const {
    const float u = (world.x - position->x) / halfWidth();
    const float v = (world.y - position->y) / viewHalfHeight();
    return {(u + 1.0f) * 0.5f * static_cast<float>(width_),
            (v + 1.0f) * 0.5f * static_cast<float>(height_)};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    return {screenToWorld(screen, 0.0f), {0.0f, 0.0f, 1.0f}};
}

}  // namespace platform
