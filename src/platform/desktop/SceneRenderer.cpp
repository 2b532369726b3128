#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/QuadGeometry.h"
#include "platform/desktop/TextPainter.h"

namespace platform::desktop {

namespace {

SDL_Color toSdl(const Color& c) {
    const auto channel = [](float v) { return static_cast<Uint8>(DrawList::channel(v)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& texts)
    : renderer_(renderer), art_(art), texts_(texts) {}

void SceneRenderer::draw(Engine& engine) {
    list_.build(engine);
    draw(list_);
}

void SceneRenderer::draw(const DrawList& list) {
    // Off a 16:9 screen all but the backdrops and what is anchored to the screen keep to the
    // stage; on one the stage is the whole picture and nothing is clipped.
    const PictureRect& stage = list.stage();
    // The edges are rounded and the size taken from them, so the right edge lands on its nearest
    // pixel: x 10.4 and width 20.3 give 10 to 31, 21 wide, where rounding the width alone would
    // give 20.
    const int left = static_cast<int>(std::lround(stage.x));
    const int top = static_cast<int>(std::lround(stage.y));
    const SDL_Rect stageRect{left, top, static_cast<int>(std::lround(stage.x + stage.w)) - left,
                             static_cast<int>(std::lround(stage.y + stage.h)) - top};
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool wholePicture =
        stageRect.x <= 0 && stageRect.y <= 0 && stageRect.w >= outW && stageRect.h >= outH;
    bool clipping = false;
    for (const DrawItem& item : list.items()) {
        const bool clip = item.clipped && !wholePicture;
        if (clip != clipping) {
            SDL_RenderSetClipRect(renderer_, clip ? &stageRect : nullptr);
            clipping = clip;
        }
        if (item.kind == DrawItem::Kind::Quad)
            drawQuad(item);
        else
            drawText(item);
    }
    // A clip left on would carry into the next frame, whose loop starts out assuming there is
    // none.
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
    art_.endFrame();
    texts_.endFrame();
}

void SceneRenderer::drawQuad(const DrawItem& item) {
    SDL_Color color = toSdl(item.color);
    SDL_Texture* texture = nullptr;
    if (item.texture) {
        const Vec2 size = item.quad.drawnSize();
        texture = art_.texture(*item.texture, size.x, size.y);
        // Missing art shows in the placeholder colour but keeps the item's own transparency; an
        // item that names no texture stays in its own colour.
        if (!texture) color = {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a};
    }
    vertices_.clear();
    indices_.clear();
    QuadGeometry::append(item.quad, color, vertices_, indices_);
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
    // A copy shows the whole picture: a piece of it (a backdrop's run-on past the stage) needs
    // its own texture coordinates.
    const SDL_Vertex& d = vertices_[3];
    const auto whole = [](float from, float to) {
        return std::min(from, to) <= kSlack && std::max(from, to) >= 1.0f - kSlack;
    };
    if (texture && (!whole(a.tex_coord.x, d.tex_coord.x) || !whole(a.tex_coord.y, d.tex_coord.y)))
        return false;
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

void SceneRenderer::drawText(const DrawItem& item) {
    if (item.outlinePx > 0.0f) {
        texts_.drawOutlined(*item.text, item.anchor, item.at, item.linePx, item.widthScale,
                            toSdl(item.color), toSdl(item.outline), item.outlinePx);
        return;
    }
    texts_.draw(*item.text, item.anchor, item.at, item.linePx, item.widthScale, toSdl(item.color));
}

}  // namespace platform::desktop
