#pragma once

#include <SDL.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform::desktop {

// Textures made from pixels that are kept, each with copies stretched ahead to the sizes it keeps
// being drawn at. The software renderer otherwise stretches a picture afresh on every frame it is
// drawn at other than its own size; a copy holds exactly the pixels that stretch gives, so the
// picture on screen is the same. Other renderers stretch for free and get the texture itself.
class StretchCache {
public:
    static constexpr long kKeepFrames = 60;  // a stretched size nobody drew this long is dropped
    static constexpr std::size_t kMaxSizes = 4;      // stretched sizes kept per texture
    static constexpr int kMaxPixels = 4096;          // longest side stretched ahead
    static constexpr int kMaxTextureSide = 4096;     // no texture is made bigger a side
    static constexpr int kMinSolidPixels = 64 * 64;  // smaller copies are all blended
    static constexpr int kMaxSeeThroughEdge = 4;     // see-through rim a solid middle may have

    explicit StretchCache(SDL_Renderer* renderer);
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // A texture of the surface's pixels, or null (SDL_GetError() says why; also for pixels
    // beyond kMaxTextureSide a side, which no screen needs). The surface stays the caller's.
    SDL_Texture* make(SDL_Surface* pixels);
    // Destroys a texture from make() with its stretched copies.
    void release(SDL_Texture* texture);

    // Copies a whole texture from make() into `area` (viewport pixels, as SDL_RenderCopyF takes
    // it), tinted. A size asked for before comes from its stretched copy; a size seen for the
    // first time is stretched by the renderer as usual, so a size that changes every frame costs
    // no extra copy. An untinted copy's solid middle (no see-through pixel) is put down in the
    // window's own format without blending: over anything, blending gives those pixels their
    // own colour. The texture's tint is left white.
    void copy(SDL_Texture* texture, const SDL_FRect& area, const SDL_Color& tint);

    // Called once per drawn frame: forgets sizes nobody drew for a while.
    void endFrame();
    bool stretchesAhead() const { return software_; }
    std::size_t stretchedCopies() const;

private:
    struct Stretched {
        int w = 0;
        int h = 0;
        SDL_Texture* blended = nullptr;  // the texture's format and blend mode
        SDL_Texture* solid = nullptr;    // the window's format, unblended; null when none
        SDL_Rect middle{};               // the part of `solid` with no see-through pixel
        long lastUsed = 0;
    };
    struct Source {
        SDL_Surface* pixels = nullptr;  // in the texture's own format
        std::vector<Stretched> sizes;
        std::vector<SDL_Point> wanted;  // the last sizes asked for that have no copy yet
    };

    const Stretched* stretchedFor(SDL_Texture* texture, const SDL_Rect& dst);
    bool copiedUnclipped(const SDL_Rect& dst) const;
    const Stretched* stretch(SDL_Texture* texture, Source& source, int w, int h);
    void addSolid(Stretched& copy, SDL_Surface* scaled) const;
    void copyPart(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& dst);
    static void copyTinted(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& area,
                           const SDL_Color& tint);
    static SDL_Rect solidMiddle(SDL_Surface* pixels);
    static void destroy(const Stretched& copy);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Uint32 solidFormat_ = SDL_PIXELFORMAT_UNKNOWN;  // the window's, when textures can have it
    std::unordered_map<SDL_Texture*, Source> sources_;
    long frame_ = 0;
};

}  // namespace platform::desktop
