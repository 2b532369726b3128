#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace platform {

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

}  // namespace

float DrawList::outlineWidth(float linePx) {
    constexpr float kShareOfTheLine = 0.05f;
    constexpr float kThinnest = 1.0f;
    return std::max(kThinnest, linePx * kShareOfTheLine);
}

int DrawList::channel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<int>(std::lround(value * 255.0f));
}

void DrawList::build(Engine& engine) {
    items_.clear();
    const Camera& camera = engine.camera();
    for (const GameObject* o : engine.liveObjects()) {
        const bool mesh = o->renderer && o->renderer->enabled;
        const bool text = o->text && !o->text->text.empty();
        if ((!mesh && !text) || !o->activeInHierarchy()) continue;
        const float depth = o->position().z + (o->renderer ? o->renderer->drawDepthOffset : 0.0f);
        if (!std::isfinite(depth)) continue;
        DrawItem item;
        item.object = o;
        item.depth = depth;
        item.order = o->renderer ? o->renderer->sortOrder : 0;
        if (mesh && addQuad(*o, camera, item)) items_.push_back(item);
        if (text && addText(*o, camera, item)) items_.push_back(item);
    }
    // Further first; equal depths by sort order, then as created (the sort is stable).
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

bool DrawList::faceOnScreen(const GameObject& object, const Camera& camera, DrawItem& item) {
    if (!object.renderer) return false;
    const LocalFace face = localFace(object.renderer->mesh);
    const Mat4 world = object.localToWorld();
    ScreenQuad& quad = item.quad;
    for (std::size_t i = 0; i < 4; ++i) {
        item.world[i] = world.point(face.corners[i]);
        quad.corners[i] = toPicture(camera, item.world[i]);
        if (!std::isfinite(quad.corners[i].x) || !std::isfinite(quad.corners[i].y)) return false;
    }
    quad.u0 = face.u0;
    quad.u1 = face.u1;
    quad.v0 = face.v0;
    quad.v1 = face.v1;
    const Vec2 size = quad.drawnSize();
    if (size.x < 1e-3f || size.y < 1e-3f) return false;
    quad.makeReadable();
    quad.scroll(object.renderer->material.textureOffset);
    return true;
}

bool DrawList::addQuad(const GameObject& object, const Camera& camera, DrawItem& item) {
    const Material& material = object.renderer->material;
    if (channel(material.color.a) == 0) return false;
    if (!faceOnScreen(object, camera, item)) return false;
    if (item.quad.outside(static_cast<float>(camera.screenWidth()),
                          static_cast<float>(camera.screenHeight())))
        return false;
    item.kind = DrawItem::Kind::Quad;
    item.color = material.color;
    item.texture = material.mainTexture.name.empty() ? nullptr : &material.mainTexture.name;
    return true;
}

bool DrawList::addText(const GameObject& object, const Camera& camera, DrawItem& item) {
    const TextMesh& text = *object.text;
    const Mat4 world = object.localToWorld();
    item.worldAt = world.point({0, 0, 0});
    const Vec2 at = toPicture(camera, item.worldAt);
    const Vec2 xEnd = toPicture(camera, world.point({1, 0, 0}));
    const Vec2 yEnd = toPicture(camera, world.point({0, 1, 0}));
    // One line is characterSize high in the object's own units; the text keeps facing the
    // camera, stretched like the object's axes are on screen.
    const float yLength = std::hypot(yEnd.x - at.x, yEnd.y - at.y);
    const float xLength = std::hypot(xEnd.x - at.x, xEnd.y - at.y);
    const float linePx = text.characterSize * yLength;
    if (!(yLength > 1e-6f) || !std::isfinite(linePx) || !std::isfinite(at.x) ||
        !std::isfinite(at.y)) {
        return false;
    }
    item.kind = DrawItem::Kind::Text;
    item.texture = nullptr;
    item.text = &text.text;
    item.anchor = text.anchor;
    item.at = at;
    item.linePx = std::abs(linePx);
    item.widthScale = xLength / yLength;
    item.color = text.color;
    item.outline = text.outline;
    item.outlinePx = channel(text.outline.a) == 0 ? 0.0f : outlineWidth(item.linePx);
    return true;
}

}  // namespace platform
