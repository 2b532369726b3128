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

// The 16:9 picture inside whatever shape the window has, with black bars around it. Works in
// output pixels (high-DPI screens have more of them than window points).
class Letterbox {
public:
    static constexpr int kRatioW = 16;
    static constexpr int kRatioH = 9;

    // outputW/H in pixels, windowW/H in window points (equal unless high-DPI).
    void fit(int outputW, int outputH, int windowW, int windowH);

    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // Where the picture sits in the output, SDL style (origin top left).
    const PixelRect& viewport() const { return viewport_; }

    // A window point (SDL mouse coordinates, y down) as a screen point of the picture: pixels,
    // origin at the picture's bottom left. Points in the bars land outside the picture.
    Vec2 fromWindowPoint(float x, float y) const;
    // A touch position normalised to the window (0..1, y down) as a screen point of the picture.
    Vec2 fromNormalised(float nx, float ny) const;

private:
    Vec2 fromOutputPixel(float px, float py) const;

    int outputW_ = 1280;
    int outputH_ = 720;
    float pixelsPerPointX_ = 1.0f;
    float pixelsPerPointY_ = 1.0f;
    PixelRect viewport_{0, 0, 1280, 720};
};

}  // namespace platform::desktop
