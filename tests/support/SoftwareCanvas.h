#pragma once

#include <SDL.h>

// A software renderer on a surface of its own: no window, no display.
struct SoftwareCanvas {
    SoftwareCanvas() {
        SDL_Init(SDL_INIT_VIDEO);
        target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    }
    ~SoftwareCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};
