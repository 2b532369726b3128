#include "platform/Camera.h"

namespace platform {

void Camera::setScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

Vec3 Camera::screenToWorld(const Vec2& screen, float depth) const {
    const float u = screen.x / static_cast<float>(width_) * 2.0f - 1.0f;
    const float v = screen.y / static_cast<float>(height_) * 2.0f - 1.0f;
    return {position.x + u * halfWidth(), position.y + v * halfHeight, position.z + depth};
}

Vec2 Camera::worldToScreen(const Vec3& world) const {
    const float u = (world.x - position.x) / halfWidth();
    const float v = (world.y - position.y) / halfHeight;
    return {(u + 1.0f) * 0.5f * static_cast<float>(width_),
            (v + 1.0f) * 0.5f * static_cast<float>(height_)};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    return {screenToWorld(screen, 0.0f), {0.0f, 0.0f, 1.0f}};
}

}  // namespace platform
