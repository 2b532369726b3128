#pragma once

#include <SDL.h>

#include <vector>

#include "platform/DrawList.h"

namespace platform {
class Engine;
}  // namespace platform

namespace platform::desktop {

class ArtLibrary;
class TextPainter;

// Turns the frame's draw list into the picture's pixels, back to front.
class SceneRenderer {
public:
    static constexpr SDL_Color kPlaceholder{255, 0, 255, 255};

    SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& texts);

    // Draws into the renderer's current viewport, which must match the camera's screen size.
    void draw(const DrawList& list);
    // Builds the list of the running scene and draws it.
    void draw(Engine& engine);

private:
    void drawQuad(const DrawItem& item);
    void drawText(const DrawItem& item);
    bool drawUpright(SDL_Texture* texture, const SDL_Color& color);

    SDL_Renderer* renderer_;
    ArtLibrary& art_;
    TextPainter& texts_;
    DrawList list_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::desktop
