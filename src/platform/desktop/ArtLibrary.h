#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/desktop/StretchCache.h"

namespace platform {
class Log;
}

namespace platform::desktop {

// The team's SVG art as textures, rasterised at about the size each picture is drawn at. Sizes
// come in buckets a fifth apart, so a picture is never drawn from much more or fewer pixels than
// it covers (the software renderer samples without filtering).
class ArtLibrary {
public:
    static constexpr int kMinPixels = 8;
    static constexpr int kMaxPixels = 4096;
    static constexpr long kKeepFrames = 300;  // unused sizes are dropped after this many frames

    ArtLibrary(SDL_Renderer* renderer, std::string artDir, Log& log);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // The picture `name` for drawing at about drawnW x drawnH pixels, or null when there is no
    // such art (reported once in the log; the caller draws a placeholder).
    SDL_Texture* texture(const std::string& name, float drawnW, float drawnH);
    // Copies one of texture()'s textures whole into `area`, tinted.
    void copy(SDL_Texture* texture, const SDL_FRect& area, const SDL_Color& tint) {
        stretched_.copy(texture, area, tint);
    }
    // The longest side, in pixels, the picture is rasterised at for a wanted longest side.
    static int bucketFor(float pixels);
    // Called once per drawn frame: forgets sizes nobody drew for a while.
    void endFrame();
    // A new window size: every picture is rasterised afresh at its new size.
    void clear();
    std::size_t cachedTextures() const { return textures_.size(); }
    std::size_t stretchedCopies() const { return stretched_.stretchedCopies(); }

private:
    struct Art {
        std::string svg;
        float width = 0.0f;  // natural size from the file
        float height = 0.0f;
        bool missing = false;
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };

    const Art& art(const std::string& name);
    SDL_Texture* rasterise(const std::string& name, const Art& art, int longest);
    void reportMissing(const std::string& name, const std::string& why);

    SDL_Renderer* renderer_;
    std::string artDir_;
    Log& log_;
    StretchCache stretched_;
    std::unordered_map<std::string, Art> art_;
    std::map<std::pair<std::string, int>, Cached> textures_;
    long frame_ = 0;
};

}  // namespace platform::desktop
