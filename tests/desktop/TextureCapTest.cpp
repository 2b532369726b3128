// No single texture beyond 4096 pixels a side is made, whatever the scene asks for: a huge text
// is rasterised smaller and stretched up instead, and a surface past the cap is refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/desktop/StretchCache.h"
#include "platform/desktop/TextPainter.h"
#include "support/SoftwareCanvas.h"

using platform::desktop::StretchCache;
using platform::desktop::TextPainter;

TEST(TextureCap, SurfacesBeyondTheCapBecomeNoTexture) {
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    StretchCache cache(canvas.renderer);
    const int cap = StretchCache::kMaxTextureSide;
    struct Case {
        int w;
        int h;
        bool made;
    };
    for (const Case c : {Case{cap, 1, true}, Case{1, cap, true}, Case{cap + 1, 1, false},
                         Case{1, cap + 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(pixels, nullptr);
        SDL_Texture* texture = cache.make(pixels);
        SDL_FreeSurface(pixels);
        EXPECT_EQ(texture != nullptr, c.made);
        if (!c.made) {
            EXPECT_NE(std::string(SDL_GetError()).find("beyond 4096"), std::string::npos);
        }
        cache.release(texture);
    }
}

TEST(TextureCap, AHugeTextIsStillDrawnFromATextureWithinTheCap) {
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    platform::Log log;
    TextPainter painter(canvas.renderer, log);
    if (!painter.ready()) GTEST_SKIP() << "no font on this machine";
    // At the largest point size these words are some 40000 pixels wide.
    const std::string words(200, 'W');
    const SDL_FRect box =
        painter.bounds(words, platform::TextAnchor::Center, {640, 360}, 2000.0f, 1.0f);
    EXPECT_GT(box.w, 4096.0f) << "drawn at the size asked for, stretched up";
    EXPECT_GT(box.h, 1000.0f);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("could not be drawn"), std::string::npos) << line;
}
