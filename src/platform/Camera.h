#pragma once

#include "platform/Math.h"
#include "platform/RayCast.h"
#include "platform/Tracked.h"

namespace platform {

// A rectangle of the world on the camera's plane, or of the screen in pixels.
struct Area {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    float width() const { return right - left; }
    float height() const { return top - bottom; }
    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
    friend bool operator==(const Area&, const Area&) = default;
};

// The screen's edges the phone keeps for itself (notch, rounded corners), in screen pixels.
struct SafeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// The one main camera: orthographic, looking along +z. The scenes are laid out on a 16:9 stage
// halfHeight high either way; whatever the screen's shape, the whole stage shows and the view
// runs on past it to the screen's edges (wider: left and right; taller: above and below).
class Camera {
public:
    static constexpr int kStageWide = 16;
    static constexpr int kStageHigh = 9;

    // Tracked, like the screen's size: where a ray starts and which rays count as past the stage.
    Tracked<Vec3> position = Vec3{0.0f, 0.0f, -10.0f};
    Tracked<float> halfHeight = 5.0f;  // world units from the stage's centre to its top edge

    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // The screen is exactly the stage's shape: the view is the stage, nothing runs on past it.
    bool screenIsStageShaped() const;
    // Half the view, to the screen's edges.
    float halfWidth() const;
    float viewHalfHeight() const;

    // The world rectangles of the stage and of the whole screen; equal on a 16:9 screen.
    Area stageArea() const;
    Area viewArea() const;
    // The stage on the screen, in screen pixels (origin bottom left).
    Area stageOnScreen() const;

    // The screen's safe-area insets, kept clear by what is anchored to the screen's corners.
    void setSafeInsets(const SafeInsets& insets) { insets_ = insets; }
    const SafeInsets& safeInsets() const { return insets_; }
    // The view less the insets, in world units.
    Area safeArea() const;

    // depth is measured from the camera's plane: depth 0 gives z = position.z.
    Vec3 screenToWorld(const Vec2& screen, float depth = 0.0f) const;
    Vec2 worldToScreen(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;

private:
    bool screenIsWider() const;
    float stageHalfWidth() const;

    int width_ = 1280;
    int height_ = 720;
    SafeInsets insets_;
};

}  // namespace platform
