#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/TextPainter.h"

namespace platform::desktop {

namespace {

struct LocalFace {
    std::array<Vec3, 4> corners;  // at (s, t) = (0,0), (1,0), (0,1), (1,1)
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
};

// A w x h face in the xy plane at depth z, u along +x, v along +y.
LocalFace upright(float w, float h, float z) {
    LocalFace f;
    f.corners = {Vec3{-w / 2, -h / 2, z}, Vec3{w / 2, -h / 2, z}, Vec3{-w / 2, h / 2, z},
                 Vec3{w / 2, h / 2, z}};
    return f;
}

// Quad: 1x1 in xy, u along +x, v along +y. Plane: 10x10 in xz facing +y, u = 0.5 - x/10,
// v = 0.5 - z/10. Box: its -z face, the one the camera looks at.
LocalFace localFace(Mesh mesh) {
    switch (mesh) {
        case Mesh::Plane: {
            LocalFace f;
            f.corners = {Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{-5, 0, 5}, Vec3{5, 0, 5}};
            f.u0 = f.v0 = 1.0f;
            f.u1 = f.v1 = 0.0f;
            return f;
        }
        case Mesh::Box:
            return upright(1.0f, 1.0f, -0.5f);
        case Mesh::Quad:
            break;
    }
    return upright(1.0f, 1.0f, 0.0f);
}

// Camera screen point (y up) to picture pixels (y down).
Vec2 toPicture(const Camera& camera, const Vec3& world) {
    const Vec2 s = camera.worldToScreen(world);
    return {s.x, static_cast<float>(camera.screenHeight()) - s.y};
}

Uint8 channel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(value * 255.0f));
}

SDL_Color toSdl(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool offScreen(const ScreenQuad& q, const Camera& camera) {
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return maxX < 0.0f || maxY < 0.0f || minX > static_cast<float>(camera.screenWidth()) ||
           minY > static_cast<float>(camera.screenHeight());
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& texts)
    : renderer_(renderer), art_(art), texts_(texts) {}

void SceneRenderer::draw(Engine& engine) {
    collect(engine);
    const Camera& camera = engine.camera();
    for (const Item& item : items_) {
        if (item.kind == Kind::Mesh)
            drawMesh(*item.object, camera);
        else
            drawText(*item.object, camera);
    }
    art_.endFrame();
    texts_.endFrame();
}

void SceneRenderer::collect(const Engine& engine) {
    items_.clear();
    for (const GameObject* o : engine.liveObjects()) {
        const bool mesh = o->renderer && o->renderer->enabled;
        const bool text = o->text && !o->text->text.empty();
        if ((!mesh && !text) || !o->activeInHierarchy()) continue;
        const float depth = o->position().z;
        if (!std::isfinite(depth)) continue;
        const int order = o->renderer ? o->renderer->sortOrder : 0;
        if (mesh) items_.push_back({o, depth, order, Kind::Mesh});
        if (text) items_.push_back({o, depth, order, Kind::Text});
    }
    // Further first; equal depths by sort order, then as created (the sort is stable).
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

std::optional<ScreenQuad> SceneRenderer::faceOnScreen(const GameObject& object,
                                                      const Camera& camera) {
    if (!object.renderer) return std::nullopt;
    const LocalFace face = localFace(object.renderer->mesh);
    const Mat4 world = object.localToWorld();
    ScreenQuad quad;
    for (std::size_t i = 0; i < 4; ++i) {
        quad.corners[i] = toPicture(camera, world.point(face.corners[i]));
        if (!std::isfinite(quad.corners[i].x) || !std::isfinite(quad.corners[i].y))
            return std::nullopt;
    }
    quad.u0 = face.u0;
    quad.u1 = face.u1;
    quad.v0 = face.v0;
    quad.v1 = face.v1;
    const Vec2 size = QuadGeometry::drawnSize(quad);
    if (size.x < 1e-3f || size.y < 1e-3f) return std::nullopt;
    QuadGeometry::makeReadable(quad);
    QuadGeometry::scroll(quad, object.renderer->material.textureOffset);
    return quad;
}

void SceneRenderer::drawMesh(const GameObject& object, const Camera& camera) {
    const Material& material = object.renderer->material;
    SDL_Color color = toSdl(material.color);
    if (color.a == 0) return;
    const auto quad = faceOnScreen(object, camera);
    if (!quad || offScreen(*quad, camera)) return;

    SDL_Texture* texture = nullptr;
    if (!material.mainTexture.name.empty()) {
        const Vec2 size = QuadGeometry::drawnSize(*quad);
        texture = art_.texture(material.mainTexture.name, size.x, size.y);
        if (!texture) color = {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a};
    }
    vertices_.clear();
    indices_.clear();
    QuadGeometry::append(*quad, color, vertices_, indices_);
    if (drawUpright(texture, color)) return;
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

bool SceneRenderer::drawUpright(SDL_Texture* texture, const SDL_Color& color) {
    // Most of the counter is upright, unscrolled rectangles; a plain copy of those is much
    // quicker than triangles for the software renderer.
    if (vertices_.size() != 4) return false;
    const SDL_Vertex& a = vertices_[0];  // s = 0, t = 0
    const SDL_Vertex& b = vertices_[1];  // s = 1
    const SDL_Vertex& c = vertices_[2];  // t = 1
    constexpr float kSlack = 0.01f;
    if (std::abs(a.position.y - b.position.y) > kSlack ||
        std::abs(a.position.x - c.position.x) > kSlack) {
        return false;
    }
    // The texture must run left to right and top to bottom on screen, or it needs flipping.
    const bool leftToRight = (b.position.x > a.position.x) == (b.tex_coord.x > a.tex_coord.x);
    const bool topToBottom = (c.position.y > a.position.y) == (c.tex_coord.y > a.tex_coord.y);
    if (texture && (!leftToRight || !topToBottom)) return false;
    const float left = std::min(a.position.x, b.position.x);
    const float top = std::min(a.position.y, c.position.y);
    const SDL_FRect area{left, top, std::abs(b.position.x - a.position.x),
                         std::abs(c.position.y - a.position.y)};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &area);
        return true;
    }
    art_.copy(texture, area, color);
    return true;
}

void SceneRenderer::drawText(const GameObject& object, const Camera& camera) {
    const TextMesh& text = *object.text;
    const Mat4 world = object.localToWorld();
    const Vec2 at = toPicture(camera, world.point({0, 0, 0}));
    const Vec2 xEnd = toPicture(camera, world.point({1, 0, 0}));
    const Vec2 yEnd = toPicture(camera, world.point({0, 1, 0}));
    // One line is characterSize high in the object's own units; the text keeps facing the
    // camera, stretched like the object's axes are on screen.
    const float yLength = std::hypot(yEnd.x - at.x, yEnd.y - at.y);
    const float xLength = std::hypot(xEnd.x - at.x, xEnd.y - at.y);
    const float linePx = text.characterSize * yLength;
    if (!(yLength > 1e-6f) || !std::isfinite(linePx) || !std::isfinite(at.x) ||
        !std::isfinite(at.y)) {
        return;
    }
    texts_.draw(text.text, text.anchor, at, std::abs(linePx), xLength / yLength, toSdl(text.color));
}

}  // namespace platform::desktop
