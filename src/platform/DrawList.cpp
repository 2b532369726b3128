#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/TextExtent.h"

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

// How far past its ends (in lengths of the face) a face edge running along `axis` reaches: the
// end lying towards a side the backdrop names goes as far as the view runs past the stage
// there. Past one whole length the mirrored art would run out: it stops there.
struct Reach {
    float low = 0.0f;   // before s (or t) = 0
    float high = 0.0f;  // after s (or t) = 1
};
Reach reachAlong(const Vec3& axis, unsigned char sides, float left, float right, float bottom,
                 float top) {
    Reach r;
    const bool alongX = std::abs(axis.x) >= std::abs(axis.y);
    const float length = alongX ? axis.x : axis.y;
    if (!(std::abs(length) > 1e-6f)) return r;
    const float lowSide =
        alongX ? (sides & kBackdropLeft ? left : 0.0f) : (sides & kBackdropBottom ? bottom : 0.0f);
    const float highSide =
        alongX ? (sides & kBackdropRight ? right : 0.0f) : (sides & kBackdropTop ? top : 0.0f);
    r.low = std::min((length > 0.0f ? lowSide : highSide) / std::abs(length), 1.0f);
    r.high = std::min((length > 0.0f ? highSide : lowSide) / std::abs(length), 1.0f);
    return r;
}

// One run of a backdrop along s or t: the face itself, or a strip past one of its ends that
// shows the art mirrored about that end, so the picture runs on without a seam. A strip reaches
// a pixel into the face (its art squeezed by as much), so no hairline shows where they meet.
// A strip of a side given art of its own shows that art standing beside the face instead, going
// on from it as a neighbour does (its far end meets the face's near end).
struct Run {
    float from = 0.0f;
    float to = 1.0f;
    float artFrom = 0.0f;
    float artTo = 1.0f;
    int end = 0;  // -1: the strip before s (or t) = 0; 1: the one after 1; 0: the face
    float neighbourFrom = 0.0f;
    float neighbourTo = 1.0f;
};
std::vector<Run> runsOf(const Reach& reach, float overlap) {
    std::vector<Run> runs{{0.0f, 1.0f, 0.0f, 1.0f}};
    overlap = std::min(overlap, 0.5f);
    if (reach.low > 0.0f)
        runs.push_back({-reach.low, overlap, reach.low, 0.0f, -1, 1.0f - reach.low, 1.0f});
    if (reach.high > 0.0f) {
        runs.push_back(
            {1.0f - overlap, 1.0f + reach.high, 1.0f, 1.0f - reach.high, 1, 0.0f, reach.high});
    }
    return runs;
}

// Which side of the screen (an index of Renderer::runOn: left, right, top, bottom) a run past
// one end of a face edge along `axis` lies on; -1 for the face itself.
int sideOf(const Vec3& axis, int end) {
    if (end == 0) return -1;
    const bool alongX = std::abs(axis.x) >= std::abs(axis.y);
    const float length = alongX ? axis.x : axis.y;
    const bool low = (end < 0) == (length > 0.0f);
    if (alongX) return low ? 0 : 1;
    return low ? 3 : 2;
}

// The art a side past the stage shows instead of the mirrored face, if the data gives one.
const Texture* runOnArt(const Renderer& renderer, int side) {
    if (side < 0 || side >= static_cast<int>(renderer.runOn.size())) return nullptr;
    const Texture& art = renderer.runOn[static_cast<std::size_t>(side)];
    return art.name.empty() ? nullptr : &art;
}

}  // namespace

float DrawList::outlineWidth(float linePx) {
    constexpr float kShareOfTheLine = 0.05f;
    constexpr float kThinnest = 1.0f;
    return std::max(kThinnest, linePx * kShareOfTheLine);
}

PictureRect DrawList::textArea(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Text || !item.text) return {};
    const float width = TextExtent::widestLine(*item.text) * item.linePx * item.widthScale;
    const float height = static_cast<float>(TextExtent::lines(*item.text)) * item.linePx;
    float left = item.at.x - width / 2.0f;
    if (item.anchor == TextAnchor::Left) left = item.at.x;
    if (item.anchor == TextAnchor::Right) left = item.at.x - width;
    const float o = item.outlinePx;
    return {left - o, item.at.y - height / 2.0f - o, width + 2 * o, height + 2 * o};
}

int DrawList::channel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<int>(std::lround(value * 255.0f));
}

void DrawList::build(Engine& engine) {
    items_.clear();
    const Camera& camera = engine.camera();
    const Area stage = camera.stageOnScreen();
    const float height = static_cast<float>(camera.screenHeight());
    stage_ = {stage.left, height - stage.top, stage.width(), stage.height()};
    const Area view = camera.viewArea();
    const Area stageWorld = camera.stageArea();
    margins_ = {
        std::max(stageWorld.left - view.left, 0.0f), std::max(view.right - stageWorld.right, 0.0f),
        std::max(view.top - stageWorld.top, 0.0f), std::max(stageWorld.bottom - view.bottom, 0.0f)};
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
        item.clipped = !o->reachesPastStage();
        if (mesh && o->renderer->backdrop != 0 && margins_.any())
            addBackdrop(*o, camera, item);
        else if (mesh && addQuad(*o, camera, item))
            items_.push_back(item);
        if (text && addText(*o, camera, engine.largeTexts(), item)) items_.push_back(item);
    }
    // Further first; equal depths by sort order, then as created (the sort is stable).
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    if (const auto ring = engine.focus().ring()) addRing(*ring, height);
}

// The keyboard's focus ring, over everything: a light band inside a dark one, so it shows on the
// menus' light cards and on the game's dark panels alike.
void DrawList::addRing(const PictureRect& box, float pictureHeight) {
    const float band = std::max(3.0f, std::round(pictureHeight / 150.0f));
    const auto frame = [&](float out, float width, const Color& color) {
        const float left = box.x - out, top = box.y - out;
        const float right = box.x + box.w + out, bottom = box.y + box.h + out;
        const PictureRect sides[] = {{left, top, right - left, width},
                                     {left, bottom - width, right - left, width},
                                     {left, top + width, width, bottom - top - 2 * width},
                                     {right - width, top + width, width, bottom - top - 2 * width}};
        for (const PictureRect& r : sides) {
            DrawItem item;
            item.kind = DrawItem::Kind::Quad;
            item.clipped = false;
            item.color = color;
            item.quad.corners = {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h},
                                 Vec2{r.x + r.w, r.y + r.h}};
            item.depth = items_.empty() ? 0.0f : items_.back().depth;
            items_.push_back(item);
        }
    };
    frame(2.0f * band, band, Color{0.12f, 0.08f, 0.05f, 1.0f});
    frame(band, band, Color{1.0f, 0.98f, 0.9f, 1.0f});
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

void DrawList::addBackdrop(const GameObject& object, const Camera& camera, DrawItem item) {
    const Renderer& renderer = *object.renderer;
    const Material& material = renderer.material;
    if (channel(material.color.a) == 0) return;
    const LocalFace face = localFace(renderer.mesh);
    const Mat4 world = object.localToWorld();
    const Vec3 origin = world.point(face.corners[0]);
    const Vec3 alongS = world.point(face.corners[1]) - origin;
    const Vec3 alongT = world.point(face.corners[2]) - origin;
    const auto pointAt = [&](float s, float t) { return origin + alongS * s + alongT * t; };
    const Margins& m = margins_;
    const Reach reachS = reachAlong(alongS, renderer.backdrop, m.left, m.right, m.bottom, m.top);
    const Reach reachT = reachAlong(alongT, renderer.backdrop, m.left, m.right, m.bottom, m.top);
    // One pixel, in lengths of the face along s and t.
    const float pixel = 2.0f * camera.halfWidth() / static_cast<float>(camera.screenWidth());
    const auto onePixel = [pixel](const Vec3& axis) {
        const float length = std::hypot(axis.x, axis.y);
        return length > 1e-6f ? pixel / length : 0.0f;
    };

    // The face itself decides which way its art reads; the strips follow it.
    DrawItem whole = item;
    if (!faceOnScreen(object, camera, whole)) return;
    ScreenQuad facing;
    for (std::size_t i = 0; i < 4; ++i)
        facing.corners[i] = toPicture(camera, world.point(face.corners[i]));
    facing.u0 = face.u0;
    facing.u1 = face.u1;
    facing.v0 = face.v0;
    facing.v1 = face.v1;
    const bool turned = facing.mirrored();

    item.kind = DrawItem::Kind::Quad;
    item.color = material.color;
    item.texture = material.mainTexture.name.empty() ? nullptr : &material.mainTexture.name;
    const float width = static_cast<float>(camera.screenWidth());
    const float height = static_cast<float>(camera.screenHeight());
    // A plain colour has no art to mirror: it is one quad over the whole reach, since strips
    // laid a pixel into a see-through shade would darken that pixel twice.
    const bool plain = item.texture == nullptr;
    const auto runsAlong = [plain](const Reach& reach, float overlap) {
        return plain ? std::vector<Run>{{-reach.low, 1.0f + reach.high, 0.0f, 1.0f}}
                     : runsOf(reach, overlap);
    };
    for (const Run& t : runsAlong(reachT, onePixel(alongT))) {
        for (const Run& s : runsAlong(reachS, onePixel(alongS))) {
            DrawItem piece = item;
            const std::array<std::pair<float, float>, 4> at{
                {{s.from, t.from}, {s.to, t.from}, {s.from, t.to}, {s.to, t.to}}};
            bool finite = true;
            for (std::size_t i = 0; i < 4; ++i) {
                piece.world[i] = pointAt(at[i].first, at[i].second);
                piece.quad.corners[i] = toPicture(camera, piece.world[i]);
                finite = finite && std::isfinite(piece.quad.corners[i].x) &&
                         std::isfinite(piece.quad.corners[i].y);
            }
            if (!finite) continue;
            ScreenQuad& q = piece.quad;
            const Texture* own = runOnArt(renderer, sideOf(alongT, t.end));
            if (!own) own = runOnArt(renderer, sideOf(alongS, s.end));
            const float sFrom = own ? s.neighbourFrom : s.artFrom;
            const float sTo = own ? s.neighbourTo : s.artTo;
            const float tFrom = own ? t.neighbourFrom : t.artFrom;
            const float tTo = own ? t.neighbourTo : t.artTo;
            if (own) piece.texture = &own->name;
            q.u0 = face.u0 + (face.u1 - face.u0) * sFrom;
            q.u1 = face.u0 + (face.u1 - face.u0) * sTo;
            q.v0 = face.v0 + (face.v1 - face.v0) * tFrom;
            q.v1 = face.v0 + (face.v1 - face.v0) * tTo;
            if (turned) {
                q.u0 = 1.0f - q.u0;
                q.u1 = 1.0f - q.u1;
            }
            q.scroll(material.textureOffset);
            if (q.outside(width, height)) continue;
            items_.push_back(piece);
        }
    }
}

bool DrawList::addText(const GameObject& object, const Camera& camera, bool large, DrawItem& item) {
    const TextMesh& text = *object.text;
    const Mat4 world = object.localToWorld();
    item.worldAt = world.point({0, 0, 0});
    const Vec2 at = toPicture(camera, item.worldAt);
    const Vec2 xEnd = toPicture(camera, world.point({1, 0, 0}));
    const Vec2 yEnd = toPicture(camera, world.point({0, 1, 0}));
    // One line is its size high in the object's own units; the text keeps facing the
    // camera, stretched like the object's axes are on screen.
    const float yLength = std::hypot(yEnd.x - at.x, yEnd.y - at.y);
    const float xLength = std::hypot(xEnd.x - at.x, xEnd.y - at.y);
    const float linePx = text.lineSize(large) * yLength;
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
