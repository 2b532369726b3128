#pragma once

#include <array>

#include "platform/Math.h"

namespace platform {

// One face of a mesh as it lands on the screen: corners in picture pixels (y down, origin top
// left) at (s, t) = (0,0), (1,0), (0,1), (1,1), and the texture coordinates along s and t.
// v = 0 is the bottom of the picture.
struct ScreenQuad {
    std::array<Vec2, 4> corners;
    float u0 = 0.0f;  // u at s = 0
    float u1 = 1.0f;  // u at s = 1
    float v0 = 0.0f;  // v at t = 0
    float v1 = 1.0f;  // v at t = 1

    // True when the picture would come out mirrored (the face seen from behind).
    bool mirrored() const;
    // Customers and some icons are turned half round: flip u so their art still reads right.
    void makeReadable();
    // Shifts the texture coordinates; non-finite offsets are ignored.
    void scroll(const Vec2& offset);
    // Longest edges along s and t, in pixels: the size the picture is drawn at.
    Vec2 drawnSize() const;
    // Wholly outside a picture of this size.
    bool outside(float width, float height) const;
};

}  // namespace platform
