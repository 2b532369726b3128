#pragma once

#include "platform/Math.h"
#include "platform/RayCast.h"

namespace platform {

// The one main camera: orthographic, looking along +z.
class Camera {
public:
    Vec3 position{0.0f, 0.0f, -10.0f};
    float halfHeight = 5.0f;  // world units from the centre to the top edge

    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    float halfWidth() const { return halfHeight * aspect(); }

    // depth is measured from the camera's plane: depth 0 gives z = position.z.
    Vec3 screenToWorld(const Vec2& screen, float depth = 0.0f) const;
    Vec2 worldToScreen(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;

private:
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace platform
