#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/desktop/StretchCache.h"

namespace platform {
class Log;
}

namespace platform::desktop {

// The game's 3D texts, rasterised with the font at the pixel size they appear at, so they stay
// sharp. Rasterised in white and tinted when drawn: a colour fade costs no new rasterising.
class TextPainter {
public:
    static constexpr int kMinPoints = 4;
    static constexpr int kMaxPoints = 400;  // bigger texts are scaled up from this
    static constexpr long kKeepFrames = 120;

    // Finds the font itself; without one, texts are skipped (said once in the log).
    TextPainter(SDL_Renderer* renderer, Log& log);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return font_ != nullptr; }
    const std::string& fontPath() const { return fontPath_; }
    // Whether the font has a letter for the code point (Chinese included).
    bool covers(char32_t codepoint) const;

    // Draws `text` (lines split at '\n') with each line linePx high and its width stretched by
    // widthScale; `at` is the anchor point in picture pixels (y down): the left end, the middle
    // or the right end of the block, which is centred on it vertically.
    void draw(const std::string& text, TextAnchor anchor, const Vec2& at, float linePx,
              float widthScale, const SDL_Color& color);
    // The same, over an outline `outlinePx` wide in `outline`'s colour.
    void drawOutlined(const std::string& text, TextAnchor anchor, const Vec2& at, float linePx,
                      float widthScale, const SDL_Color& color, const SDL_Color& outline,
                      float outlinePx);
    // The rectangle draw() would cover, for the same arguments; empty when nothing is drawn.
    SDL_FRect bounds(const std::string& text, TextAnchor anchor, const Vec2& at, float linePx,
                     float widthScale);
    void endFrame();

private:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int lineSkip = 1;
        long lastUsed = 0;
    };

    int pointsFor(float linePx) const;
    int fittingPoints(const std::string& text, int points);
    const Rendered* rendered(const std::string& text, TextAnchor anchor, float linePx);

    SDL_Renderer* renderer_;
    Log& log_;
    TTF_Font* font_ = nullptr;
    std::string fontPath_;
    StretchCache stretched_;
    float pointsPerPixel_ = 1.0f;  // font points for one pixel of line height
    std::map<std::tuple<std::string, int, int>, Rendered> cache_;
    long frame_ = 0;
};

}  // namespace platform::desktop
