#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/ScreenQuad.h"

namespace platform::desktop {

// Turns a face into triangles for SDL_RenderGeometry.
class QuadGeometry {
public:
    // A scroll that repeats the picture more often than this per side is drawn unrepeated.
    static constexpr int kMaxRepeats = 8;

    // Appends the face's triangles. SDL has no texture repeat, so the face is cut where u or v
    // cross a whole number and each piece samples its own stretch of the picture.
    static void append(const ScreenQuad& quad, const SDL_Color& color,
                       std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);
};

}  // namespace platform::desktop
