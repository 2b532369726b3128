#pragma once

#include "platform/Math.h"

namespace platform::desktop {

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The picture fills the window, whatever its shape: the camera fits the 16:9 stage inside and
// the room runs on to the edges. Works in output pixels (high-DPI screens have more of them
// than window points).
class PictureFit {
public:
    // outputW/H in pixels, windowW/H in window points (equal unless high-DPI).
    void fit(int outputW, int outputH, int windowW, int windowH);

    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // Where the picture sits in the output, SDL style (origin top left): all of it.
    PixelRect viewport() const { return {0, 0, outputW_, outputH_}; }

    // A window point (SDL mouse coordinates, y down) as a screen point of the picture: pixels,
    // origin at the picture's bottom left.
    Vec2 fromWindowPoint(float x, float y) const;
    // A touch position normalised to the window (0..1, y down) as a screen point of the picture.
    Vec2 fromNormalised(float nx, float ny) const;

private:
    Vec2 fromOutputPixel(float px, float py) const;

    int outputW_ = 1280;
    int outputH_ = 720;
    float pixelsPerPointX_ = 1.0f;
    float pixelsPerPointY_ = 1.0f;
};

}  // namespace platform::desktop
