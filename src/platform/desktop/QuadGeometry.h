#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/Math.h"

namespace platform::desktop {

// One face of a mesh as it lands on the screen: corners in picture pixels (SDL style, y down) at
// (s, t) = (0,0), (1,0), (0,1), (1,1), and the texture coordinates along s and t. v = 0 is the
// bottom of the picture.
struct ScreenQuad {
    std::array<Vec2, 4> corners;
    float u0 = 0.0f;  // u at s = 0
    float u1 = 1.0f;  // u at s = 1
    float v0 = 0.0f;  // v at t = 0
    float v1 = 1.0f;  // v at t = 1
};

// Turns a face into triangles for SDL_RenderGeometry.
class QuadGeometry {
public:
    // A scroll that repeats the picture more often than this per side is drawn unrepeated.
    static constexpr int kMaxRepeats = 8;

    // True when the picture would come out mirrored (the face seen from behind).
    static bool mirrored(const ScreenQuad& quad);
    // Customers and some icons are turned half round: flip u so their art still reads right.
    static void makeReadable(ScreenQuad& quad);
    // Shifts the texture coordinates; non-finite offsets are ignored.
    static void scroll(ScreenQuad& quad, const Vec2& offset);
    // Appends the face's triangles. SDL has no texture repeat, so the face is cut where u or v
    // cross a whole number and each piece samples its own stretch of the picture.
    static void append(const ScreenQuad& quad, const SDL_Color& color,
                       std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
    // Longest edges along s and t, in pixels: the size the picture is drawn at.
    static Vec2 drawnSize(const ScreenQuad& quad);
};

}  // namespace platform::desktop
