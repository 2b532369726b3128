#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/desktop/PictureFit.h"

namespace platform::desktop {

struct WindowSettings {
    std::string title = "Bunstack";
    int width = 1280;
    int height = 720;
    bool software = false;  // the software renderer: exact pixels, no graphics card needed
    bool vsync = true;
    bool hidden = false;  // drawn and read back but never shown (tests, benchmarks)
};

// The game's window and its renderer. The picture fills the window, whatever its shape.
class DesktopWindow {
public:
    // On failure returns null with one line in `error`.
    static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // A virtual display (Xvfb) has no graphics card to speak of and no one watching it.
    static bool displayLooksVirtual();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const PictureFit& pictureFit() const { return fit_; }
    std::string rendererName() const;
    // Whether showing a frame waits for the display: never for a picture drawn in memory.
    bool vsync() const { return vsync_; }
    // The display's refresh in Hz; 0 when it does not say (a virtual display).
    int refreshRate() const;
    // Neither minimised nor hidden.
    bool shown() const;
    Uint32 id() const { return SDL_GetWindowID(window_); }

    // Reads the window's size again; true when the picture changed size.
    bool refreshSize();
    // Clears to black and points drawing at the whole picture.
    void beginFrame();
    void present();
    // The picture as drawn so far (before present), as a surface; null with `error` on failure.
    SDL_Surface* readPicture(std::string& error) const;
    bool savePicture(const std::string& pngPath, std::string& error) const;

private:
    DesktopWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    PictureFit fit_;
    bool vsync_ = false;
};

}  // namespace platform::desktop
