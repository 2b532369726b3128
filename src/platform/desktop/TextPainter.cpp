/*
 * Rasterises texts in white with SDL_ttf, keeps the textures in a cache and draws them tinted and
 * scaled to the wanted line height. draw() and drawOutlined() first ask bounds() for the box,
 * which makes the texture through rendered() if it is not cached; StretchCache then does the
 * copying. The one font is resized before it measures or rasterises, so nothing may rely on the
 * size it was left at. When the font library or the font is not available, font_ stays null and
 * texts get an empty box. endFrame() ages both the cached texts and their stretched copies.
 */
#include "platform/desktop/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/desktop/FontLocator.h"

namespace platform::desktop {

namespace {

constexpr int kMeasurePoints = 100;

// How big the words come out at the font's size: the widest line, and all lines' height.
SDL_Point measure(TTF_Font* font, const std::string& text) {
    int widest = 0;
    int lines = 0;
    // The counter holds the line breaks passed, hence the one added at the end; a closing newline
    // counts as a further, empty line.
    for (std::size_t start = 0;; ++lines) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {widest, (lines + 1) * std::max(TTF_FontLineSkip(font), 1)};
}

int wrappedAlign(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAnchor::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAnchor::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), stretched_(renderer) {
    if (TTF_Init() != 0) {
        log_.write(std::string("Texts are not drawn: the font library did not start (") +
                   TTF_GetError() + ")");
        return;
    }
    std::string note;
    const auto file = FontLocator::find(note);
    if (!note.empty()) log_.write("Font: " + note);
    if (!file) return;
    font_ = TTF_OpenFontIndex(file->path.c_str(), kMeasurePoints, file->faceIndex);
    if (!font_) {
        log_.write("Texts are not drawn: cannot open the font " + file->path + " (" +
                   TTF_GetError() + ")");
        return;
    }
    fontPath_ = file->path;
    // If a line is 125 pixels high at 100 points this is 0.8, and a line of 40 pixels is
    // rasterised at 32 points.
    pointsPerPixel_ = static_cast<float>(kMeasurePoints) /
                      static_cast<float>(std::max(TTF_FontLineSkip(font_), 1));
}

TextPainter::~TextPainter() {
    // The textures have to go while stretched_ still exists, and the font before the library is
    // shut down.
    for (auto& [key, r] : cache_) {
        stretched_.release(r.texture);
    }
    if (font_) TTF_CloseFont(font_);
    if (TTF_WasInit()) TTF_Quit();
}

bool TextPainter::covers(char32_t codepoint) const {
    return font_ && TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
}

int TextPainter::pointsFor(float linePx) const {
    const float points = std::round(linePx * pointsPerPixel_);
    return static_cast<int>(
        std::clamp(points, static_cast<float>(kMinPoints), static_cast<float>(kMaxPoints)));
}

// A text that would need a texture beyond the cap a side is rasterised smaller and stretched up
// when drawn, as texts bigger than kMaxPoints are.
int TextPainter::fittingPoints(const std::string& text, int points) {
    TTF_SetFontSize(font_, points);
    const SDL_Point need = measure(font_, text);
    const long longest = std::max(need.x, need.y);
    if (longest <= StretchCache::kMaxTextureSide) return points;
    // A text 8192 pixels wide at 100 points goes down to 50. If it is still too long at
    // kMinPoints, make() refuses the surface.
    const long fitting = static_cast<long>(points) * StretchCache::kMaxTextureSide / longest;
    return static_cast<int>(std::max<long>(kMinPoints, fitting));
}

const TextPainter::Rendered* TextPainter::rendered(const std::string& text, TextAnchor anchor,
                                                   float linePx) {
    const int points = pointsFor(linePx);
    // The key has the points asked for, not those fittingPoints() settles on, so the next request
    // finds the entry.
    auto [it, added] = cache_.try_emplace({text, points, static_cast<int>(anchor)});
    Rendered& r = it->second;
    r.lastUsed = frame_;
    // A failed text stays in the cache without a texture, so it is not tried or logged again while
    // it keeps being asked for.
    if (!added) return r.texture ? &r : nullptr;

    TTF_SetFontSize(font_, fittingPoints(text, points));
    TTF_SetFontWrappedAlign(font_, wrappedAlign(anchor));
    // Read after the final size is set: bounds() scales by the line height the texture really has.
    r.lineSkip = std::max(TTF_FontLineSkip(font_), 1);
    // White takes on whatever tint is set, and a wrap length of 0 breaks lines at newlines alone.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (surface) {
        r.texture = stretched_.make(surface);
        r.width = surface->w;
        r.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!r.texture) {
        log_.write("Text \"" + text + "\" could not be drawn at " + std::to_string(points) +
                   " pt: " + TTF_GetError());
        return nullptr;
    }
    // Set before the first copy, as the stretched copies take over both modes.
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    return &r;
}

SDL_FRect TextPainter::bounds(const std::string& text, TextAnchor anchor, const Vec2& at,
                              float linePx, float widthScale) {
    // Written as a negation so that a NaN line height is turned away too.
    if (!font_ || text.empty() || !(linePx >= 0.5f) || !std::isfinite(linePx) ||
        !std::isfinite(widthScale)) {
        return SDL_FRect{at.x, at.y, 0.0f, 0.0f};
    }
    const Rendered* r = rendered(text, anchor, linePx);
    if (!r) return SDL_FRect{at.x, at.y, 0.0f, 0.0f};
    // With a line skip of 50, 40 pixels wanted and a widthScale of 1, a 200 by 100 texture is
    // drawn 160 by 80. A widthScale of -1 gives the same width.
    const float scale = linePx / static_cast<float>(r->lineSkip);
    const float w = static_cast<float>(r->width) * scale * std::abs(widthScale);
    const float h = static_cast<float>(r->height) * scale;
    float left = at.x - w / 2.0f;
    if (anchor == TextAnchor::Left) left = at.x;
    if (anchor == TextAnchor::Right) left = at.x - w;
    return SDL_FRect{left, at.y - h / 2.0f, w, h};
}

void TextPainter::draw(const std::string& text, TextAnchor anchor, const Vec2& at, float linePx,
                       float widthScale, const SDL_Color& color) {
    const SDL_FRect box = bounds(text, anchor, at, linePx, widthScale);
    if (box.w <= 0.0f || box.h <= 0.0f || color.a == 0) return;
    const Rendered* r = rendered(text, anchor, linePx);
    if (!r) return;
    // Tinted as it is copied: the same words in another colour share the texture.
    stretched_.copy(r->texture, box, color);
}

void TextPainter::drawOutlined(const std::string& text, TextAnchor anchor, const Vec2& at,
                               float linePx, float widthScale, const SDL_Color& color,
                               const SDL_Color& outline, float outlinePx) {
    const SDL_FRect box = bounds(text, anchor, at, linePx, widthScale);
    if (box.w <= 0.0f || box.h <= 0.0f || color.a == 0) return;
    const Rendered* r = rendered(text, anchor, linePx);
    if (!r) return;
    if (outline.a != 0 && outlinePx > 0.0f) {
        // The letters in the outline's colour all around, then the letters on top: the same
        // texture tinted, so an outline costs no rasterising of its own.
        constexpr double kTurn = 6.283185307179586;
        // Neighbouring copies stay about 1.5 pixels apart both at 2 pixels out with 8 of them and
        // at 4 pixels out with 16.
        const int around = outlinePx <= 2.0f ? 8 : 16;
        for (int i = 0; i < around; ++i) {
            const double angle = kTurn * i / around;
            // The ring copies differ from the box in place, not in size, so they can share one
            // stretched copy.
            SDL_FRect ring = box;
            ring.x += outlinePx * static_cast<float>(std::cos(angle));
            ring.y += outlinePx * static_cast<float>(std::sin(angle));
            stretched_.copy(r->texture, ring, outline);
        }
    }
    stretched_.copy(r->texture, box, color);
}

void TextPainter::endFrame() {
    stretched_.endFrame();
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(cache_, [this](const auto& entry) {
        // Failed texts age out here too, after which they are tried and logged afresh.
        if (frame_ - entry.second.lastUsed <= kKeepFrames) return false;
        stretched_.release(entry.second.texture);
        return true;
    });
}

}  // namespace platform::desktop
