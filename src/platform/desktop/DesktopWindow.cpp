#include "platform/desktop/DesktopWindow.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace platform::desktop {

namespace {

constexpr int kMinWidth = 320;
constexpr int kMinHeight = 180;

}  // namespace

bool DesktopWindow::displayLooksVirtual() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return true;
    // Xvfb reports no refresh rate; real monitors do.
    SDL_DisplayMode mode{};
    return std::strcmp(driver, "x11") == 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0 &&
           mode.refresh_rate == 0;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings,
                                                   std::string& error) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The first click on the window is a click in the game, not just a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (settings.hidden ? SDL_WINDOW_HIDDEN : 0));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);

    // SDL_RENDER_DRIVER, when set, is SDL's to honour; otherwise software where it is asked
    // for or where there is no real display.
    const bool forced = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    const bool software = !forced && (settings.software || displayLooksVirtual());
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    // Drawn in memory, the picture goes straight to the window: by default SDL would hand it to
    // a second, OpenGL renderer (itself in software here) only to show it.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (settings.vsync && !software) flags |= SDL_RENDERER_PRESENTVSYNC;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_ && !software) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    // Drawn in memory, a frame is shown at once whatever the renderer says of vertical sync:
    // only a graphics card's present waits for the display.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        const bool inMemory = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                              (info.name && std::strcmp(info.name, "software") == 0);
        w->vsync_ = !inMemory && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    w->refreshSize();
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends: quitting it unloads the X libraries SDL
    // opened, and what they keep for good then looks like our leak to the leak checker.
}

int DesktopWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool DesktopWindow::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

std::string DesktopWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

bool DesktopWindow::refreshSize() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    SDL_GetWindowSize(window_, &winW, &winH);
    const PixelRect before = fit_.viewport();
    fit_.fit(outW, outH, winW, winH);
    return !(before == fit_.viewport());
}

void DesktopWindow::beginFrame() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void DesktopWindow::present() {
    SDL_RenderPresent(renderer_);
}

SDL_Surface* DesktopWindow::readPicture(std::string& error) const {
    const PixelRect v = fit_.viewport();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, v.w, v.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make room for the picture: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads in whole-output coordinates, clipped to the viewport: read with none set.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect area{v.x, v.y, v.w, v.h};
    const int read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                          surface->pitch);
    SDL_RenderSetViewport(renderer_, &viewport);
    if (read != 0) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool DesktopWindow::savePicture(const std::string& pngPath, std::string& error) const {
    SDL_Surface* surface = readPicture(error);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!saved) error = "cannot write " + pngPath + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace platform::desktop
