/*
 * Draws whole textures, and under the software renderer swaps in copies stretched beforehand.
 * make() keeps a surface in the texture's format beside the texture; copy() looks up the drawn
 * size, and the second request for a size builds a stretched copy from those pixels. If the copy
 * is opaque but for a thin rim, it also gets an unblended texture for its middle. Copies live in
 * sources_, keyed by texture pointer, and are timed by frame_, so endFrame() has to be called for
 * old ones to go. When no copy can be had, the renderer stretches the original instead.
 */
#include "platform/desktop/StretchCache.h"

#include <algorithm>

namespace platform::desktop {

namespace {

bool untinted(const SDL_Color& tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

}  // namespace

StretchCache::StretchCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : 0;
    // Without a window the format is 0, which does not have four bytes per pixel, so solidFormat_
    // stays unknown and copies are blended throughout. A solid texture needs a format without
    // alpha that the renderer also lists for textures.
    if (SDL_BYTESPERPIXEL(windowFormat) != 4 || SDL_ISPIXELFORMAT_ALPHA(windowFormat)) return;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == windowFormat) solidFormat_ = windowFormat;
    }
}

StretchCache::~StretchCache() {
    // Frees the stretched copies and the kept pixels; the textures make() returned are left to
    // release().
    for (auto& [texture, source] : sources_) {
        for (const Stretched& s : source.sizes)
            destroy(s);
        SDL_FreeSurface(source.pixels);
    }
}

void StretchCache::destroy(const Stretched& copy) {
    SDL_DestroyTexture(copy.blended);
    if (copy.solid) SDL_DestroyTexture(copy.solid);
}

SDL_Texture* StretchCache::make(SDL_Surface* pixels) {
    if (!pixels || pixels->w > kMaxTextureSide || pixels->h > kMaxTextureSide) {
        SDL_SetError("a texture of %dx%d px is beyond %d a side", pixels ? pixels->w : 0,
                     pixels ? pixels->h : 0, kMaxTextureSide);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!texture || !software_) return texture;
    // Keep the pixels as the texture holds them: the same conversion the texture was made with.
    Uint32 format = 0;
    SDL_Surface* kept = nullptr;
    // The stretching and the opacity test both work on 32-bit pixels, so other formats are not
    // kept.
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
        SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(format)) {
        kept = SDL_ConvertSurfaceFormat(pixels, format, 0);
    }
    // Without its pixels a texture is simply stretched by the renderer, as any other.
    if (kept) sources_[texture].pixels = kept;
    return texture;
}

void StretchCache::release(SDL_Texture* texture) {
    if (!texture) return;
    const auto it = sources_.find(texture);
    if (it != sources_.end()) {
        for (const Stretched& s : it->second.sizes)
            destroy(s);
        SDL_FreeSurface(it->second.pixels);
        // The entry must go with the texture: a later texture may get the same address and would
        // then find these pixels.
        sources_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

void StretchCache::copy(SDL_Texture* texture, const SDL_FRect& area, const SDL_Color& tint) {
    // The renderer copies into whole pixels, cutting the area's corner and size down.
    const SDL_Rect dst{static_cast<int>(area.x), static_cast<int>(area.y),
                       std::max(static_cast<int>(area.w), 1),
                       std::max(static_cast<int>(area.h), 1)};
    // An area at 10.7, 5.2 sized 99.9 by 0.4 has become 10, 5 sized 99 by 1 here.
    const Stretched* s = software_ ? stretchedFor(texture, dst) : nullptr;
    if (!s) {
        copyTinted(renderer_, texture, area, tint);
        return;
    }
    // The solid texture is drawn without blending or modulation, so a tint, even one that changes
    // just the alpha, needs the blended copy.
    if (!s->solid || !untinted(tint)) {
        copyTinted(renderer_, s->blended, area, tint);
        return;
    }
    // The solid middle, then the rim around it with blending.
    const SDL_Rect& m = s->middle;
    copyPart(s->solid, m, dst);
    // The four strips meet without overlapping, or see-through pixels would be blended twice. For
    // a 100 by 80 copy with its middle at 2, 3 sized 96 by 74, they are 100 by 3 at the top and
    // bottom, and 2 by 74 at the left and right.
    copyPart(s->blended, {0, 0, s->w, m.y}, dst);
    copyPart(s->blended, {0, m.y + m.h, s->w, s->h - m.y - m.h}, dst);
    copyPart(s->blended, {0, m.y, m.x, m.h}, dst);
    copyPart(s->blended, {m.x + m.w, m.y, s->w - m.x - m.w, m.h}, dst);
}

void StretchCache::copyTinted(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& area,
                              const SDL_Color& tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer, texture, nullptr, &area);
    // The tint went with the copy; the texture is shared and stays untinted.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void StretchCache::copyPart(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& dst) {
    if (part.w <= 0 || part.h <= 0) return;
    const SDL_FRect to{static_cast<float>(dst.x + part.x), static_cast<float>(dst.y + part.y),
                       static_cast<float>(part.w), static_cast<float>(part.h)};
    SDL_RenderCopyF(renderer_, texture, &part, &to);
}

const StretchCache::Stretched* StretchCache::stretchedFor(SDL_Texture* texture,
                                                          const SDL_Rect& dst) {
    const auto it = sources_.find(texture);
    if (it == sources_.end()) return nullptr;
    Source& source = it->second;
    const int w = dst.w;
    const int h = dst.h;
    // At its own size a picture needs no stretching; null sends copy() to the original texture.
    if ((w == source.pixels->w && h == source.pixels->h) || w > kMaxPixels || h > kMaxPixels)
        return nullptr;
    // Tested before the lookup, because even an existing copy would not match what the renderer
    // draws here.
    if (!copiedUnclipped(dst)) return nullptr;
    for (Stretched& s : source.sizes) {
        if (s.w == w && s.h == h) {
            s.lastUsed = frame_;
            return &s;
        }
    }
    const auto wanted = std::find_if(source.wanted.begin(), source.wanted.end(),
                                     [w, h](const SDL_Point& p) { return p.x == w && p.y == h; });
    // A first request is just noted; the second finds the note, removes it and stretches. With
    // four notes the oldest makes way, so a picture that grows frame by frame keeps pushing out
    // sizes and builds no copies.
    if (wanted == source.wanted.end()) {
        if (source.wanted.size() >= kMaxSizes) source.wanted.erase(source.wanted.begin());
        source.wanted.push_back({w, h});
        return nullptr;
    }
    source.wanted.erase(wanted);
    // If this fails the note is already gone, so the next attempt takes two more requests.
    return stretch(texture, source, w, h);
}

// The renderer stretches a picture whole and then copies it, cut at the window's edge, except
// where the picture lies in the window but crosses the edge of the viewport: there it stretches
// only the part that shows, which a stretched copy would not match.
bool StretchCache::copiedUnclipped(const SDL_Rect& dst) const {
    if (SDL_RenderIsClipEnabled(renderer_)) return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    // dst counts from the viewport's corner, while the window's edges count from the output's.
    const SDL_Rect onOutput{dst.x + viewport.x, dst.y + viewport.y, dst.w, dst.h};
    const bool crossesWindowEdge = onOutput.x < 0 || onOutput.y < 0 ||
                                   onOutput.x + onOutput.w > outW || onOutput.y + onOutput.h > outH;
    if (crossesWindowEdge) return true;
    return dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= viewport.w && dst.y + dst.h <= viewport.h;
}

const StretchCache::Stretched* StretchCache::stretch(SDL_Texture* texture, Source& source, int w,
                                                     int h) {
    const Uint32 format = source.pixels->format->format;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!scaled) return nullptr;
    Stretched made;
    made.w = w;
    made.h = h;
    made.lastUsed = frame_;
    if (SDL_SoftStretchLinear(source.pixels, nullptr, scaled, nullptr) == 0) {
        made.blended = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (made.blended &&
            SDL_UpdateTexture(made.blended, nullptr, scaled->pixels, scaled->pitch) != 0) {
            SDL_DestroyTexture(made.blended);
            made.blended = nullptr;
        }
    }
    if (made.blended) addSolid(made, scaled);
    SDL_FreeSurface(scaled);
    if (!made.blended) return nullptr;
    // The modes are taken over once, at this moment; a mode set on the original later does not
    // reach copies already made.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureBlendMode(made.blended, blend);
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scaleMode);
    SDL_SetTextureScaleMode(made.blended, scaleMode);

    // Stretched holds bare pointers and destroys nothing itself, so the textures go before the
    // entry. Erasing and adding can move entries, so a pointer to one holds only until the next
    // change to sizes.
    if (source.sizes.size() >= kMaxSizes) {
        const auto oldest = std::min_element(
            source.sizes.begin(), source.sizes.end(),
            [](const Stretched& a, const Stretched& b) { return a.lastUsed < b.lastUsed; });
        destroy(*oldest);
        source.sizes.erase(oldest);
    }
    source.sizes.push_back(made);
    return &source.sizes.back();
}

void StretchCache::addSolid(Stretched& copy, SDL_Surface* scaled) const {
    // Giving up at any point in this method leaves solid null, and copy() then blends the whole
    // picture.
    if (solidFormat_ == SDL_PIXELFORMAT_UNKNOWN || copy.w * copy.h < kMinSolidPixels) return;
    const SDL_Rect middle = solidMiddle(scaled);
    // Trimming can bring a copy below the limit: 64 by 64 with a one-pixel rim leaves 62 by 62, or
    // 3844 pixels against 4096.
    if (middle.w * middle.h < kMinSolidPixels) return;
    SDL_Surface* solid = SDL_ConvertSurfaceFormat(scaled, solidFormat_, 0);
    if (!solid) return;
    copy.solid =
        SDL_CreateTexture(renderer_, solidFormat_, SDL_TEXTUREACCESS_STATIC, copy.w, copy.h);
    if (copy.solid && SDL_UpdateTexture(copy.solid, nullptr, solid->pixels, solid->pitch) != 0) {
        SDL_DestroyTexture(copy.solid);
        copy.solid = nullptr;
    }
    SDL_FreeSurface(solid);
    if (!copy.solid) return;
    SDL_SetTextureBlendMode(copy.solid, SDL_BLENDMODE_NONE);
    copy.middle = middle;
}

// The picture less a see-through rim of a few pixels at most, when all of what is left is
// fully opaque; empty otherwise.
SDL_Rect StretchCache::solidMiddle(SDL_Surface* pixels) {
    const Uint32 alpha = pixels->format->Amask;
    if (alpha == 0 || SDL_MUSTLOCK(pixels)) return {};
    const auto opaque = [pixels, alpha](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pixels->pitch);
            for (int x = x0; x < x1; ++x) {
                if ((row[x] & alpha) != alpha) return false;
            }
        }
        return true;
    };
    int x0 = 0, y0 = 0, x1 = pixels->w, y1 = pixels->h;
    const auto rimTooWide = [&] {
        return x0 > kMaxSeeThroughEdge || y0 > kMaxSeeThroughEdge ||
               pixels->w - x1 > kMaxSeeThroughEdge || pixels->h - y1 > kMaxSeeThroughEdge;
    };
    // A pass takes at most one line off each side, then looks again, since a shortened row or
    // column may now be opaque. A 100 by 100 picture with a one-pixel clear border loses a line on
    // all four sides in the first pass; the second finds the edges of the remaining 98 by 98
    // opaque and stops.
    for (bool trimmed = true; trimmed && !rimTooWide() && x0 < x1 && y0 < y1;) {
        trimmed = false;
        if (!opaque(x0, y0, x1, y0 + 1)) ++y0, trimmed = true;
        if (y0 < y1 && !opaque(x0, y1 - 1, x1, y1)) --y1, trimmed = true;
        if (y0 < y1 && !opaque(x0, y0, x0 + 1, y1)) ++x0, trimmed = true;
        if (x0 < x1 && y0 < y1 && !opaque(x1 - 1, y0, x1, y1)) --x1, trimmed = true;
    }
    // The loop looked at edges alone, so a see-through pixel further inside is found here.
    if (rimTooWide() || x0 >= x1 || y0 >= y1 || !opaque(x0, y0, x1, y1)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void StretchCache::endFrame() {
    ++frame_;
    // With a sweep every thirtieth frame, an unused copy goes 61 to 90 frames after its last use.
    if (frame_ % 30 != 0) return;
    for (auto& [texture, source] : sources_) {
        std::erase_if(source.sizes, [this](const Stretched& s) {
            if (frame_ - s.lastUsed <= kKeepFrames) return false;
            destroy(s);
            return true;
        });
    }
}

std::size_t StretchCache::stretchedCopies() const {
    std::size_t count = 0;
    for (const auto& [texture, source] : sources_)
        count += source.sizes.size();
    return count;
}

}  // namespace platform::desktop
