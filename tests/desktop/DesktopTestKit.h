// What the window tests share: a display check, a session over a scene, and reading pixels back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/SceneLibrary.h"
#include "platform/desktop/DesktopSession.h"

namespace desktoptest {

inline bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

#define SKIP_WITHOUT_DISPLAY()       \
    if (!desktoptest::haveDisplay()) \
    GTEST_SKIP() << "no display (DISPLAY is unset): the window tests run under xvfb-run"

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

inline bool similar(const Rgba& x, const Rgba& y, int tolerance = 6) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
           std::abs(x.b - y.b) <= tolerance;
}

// A pixel of an RGBA32 surface, (0,0) at the top left.
inline Rgba pixel(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A 2:1 picture in four colours: red top left, green top right, blue bottom left, yellow
// bottom right. Shows at a glance whether art is upright, mirrored or scrolled.
inline const char* kQuadrantsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="100" height="50" fill="#ff0000"/>
<rect x="100" y="0" width="100" height="50" fill="#00ff00"/>
<rect x="0" y="50" width="100" height="50" fill="#0000ff"/>
<rect x="100" y="50" width="100" height="50" fill="#ffff00"/>
</svg>)";

// An engine with a hidden window on a scene library, drawing with the software renderer.
// Draws the scene and reads the letterboxed picture back.
inline Surface picture(platform::desktop::DesktopSession& session) {
    session.render();
    std::string error;
    Surface s(session.window().readPicture(error));
    EXPECT_TRUE(s) << error;
    return s;
}

// Resizes the window and waits for the picture to follow.
inline bool resize(platform::desktop::DesktopSession& session, int w, int h) {
    SDL_SetWindowSize(session.window().window(), w, h);
    for (int i = 0; i < 200; ++i) {
        session.pumpEvents();
        if (session.window().pictureFit().outputWidth() == w &&
            session.window().pictureFit().outputHeight() == h)
            return true;
        SDL_Delay(5);
    }
    return false;
}

class SceneWindow {
    std::unique_ptr<platform::SceneLibrary> library_;  // outlives the engine that reads it

public:
    bool open(const std::string& assetsDir, std::string& error) {
        library_ = platform::SceneLibrary::open(assetsDir, error);
        if (!library_) return false;
        engine.setSceneSource(library_.get());
        platform::desktop::SessionSettings settings;
        settings.assetsDir = assetsDir;
        settings.window.software = true;
        settings.window.hidden = true;
        settings.sound = false;
        session = platform::desktop::DesktopSession::open(engine, settings, error);
        return session != nullptr;
    }
    bool load(const std::string& scene, std::string& error) {
        return engine.loadSceneNow(scene, &error);
    }
    Surface picture() { return desktoptest::picture(*session); }
    // Draws the scene and reads the whole window back, bars included.
    Surface wholeWindow() {
        session->render();
        SDL_Renderer* r = session->window().renderer();
        const auto& box = session->window().pictureFit();
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, box.outputWidth(), box.outputHeight(), 32,
                                                 SDL_PIXELFORMAT_RGBA32));
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
        return s;
    }
    // Where a world point lands in the picture (pixels, y down).
    SDL_Point toPicture(float x, float y) {
        const platform::Vec2 s = engine.camera().worldToScreen({x, y, 0.0f});
        return {static_cast<int>(s.x),
                static_cast<int>(static_cast<float>(engine.camera().screenHeight()) - s.y)};
    }
    bool resize(int w, int h) { return desktoptest::resize(*session, w, h); }

    platform::Engine engine;
    std::unique_ptr<platform::desktop::DesktopSession> session;
};

}  // namespace desktoptest
