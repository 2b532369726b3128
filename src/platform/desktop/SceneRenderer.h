#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/desktop/QuadGeometry.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
}  // namespace platform

namespace platform::desktop {

class ArtLibrary;
class TextPainter;

// Draws the running scene into the picture: every shown renderer and 3D text of an active
// object, back to front.
class SceneRenderer {
public:
    static constexpr SDL_Color kPlaceholder{255, 0, 255, 255};

    SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& texts);

    // Draws into the renderer's current viewport, which must match the camera's screen size.
    void draw(Engine& engine);

    // Where a renderer's mesh face lands on the screen (picture pixels, y down), art turned to
    // read the right way and the texture offset applied; nothing when it is edge-on or broken.
    static std::optional<ScreenQuad> faceOnScreen(const GameObject& object, const Camera& camera);

private:
    enum class Kind { Mesh, Text };
    struct Item {
        const GameObject* object = nullptr;
        float depth = 0.0f;
        int order = 0;
        Kind kind = Kind::Mesh;
    };

    void collect(const Engine& engine);
    void drawMesh(const GameObject& object, const Camera& camera);
    void drawText(const GameObject& object, const Camera& camera);
    bool drawUpright(SDL_Texture* texture, const SDL_Color& color);

    SDL_Renderer* renderer_;
    ArtLibrary& art_;
    TextPainter& texts_;
    std::vector<Item> items_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::desktop
