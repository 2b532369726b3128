/*
 * Fits the largest centred 16:9 picture into the output and turns pointer positions into picture
 * coordinates. fit() must run after a size change, because the conversions use the scale and
 * viewport it stored.
 */
#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

void Letterbox::fit(int outputW, int outputH, int windowW, int windowH) {
    // At least one pixel each way, so an empty output cannot give a zero-sized picture.
    outputW_ = std::max(outputW, 1);
    outputH_ = std::max(outputH, 1);
    pixelsPerPointX_ =
        windowW > 0 ? static_cast<float>(outputW_) / static_cast<float>(windowW) : 1.0f;
    pixelsPerPointY_ =
        windowH > 0 ? static_cast<float>(outputH_) / static_cast<float>(windowH) : 1.0f;

    // Wider than 16:9: bars left and right; taller: bars top and bottom.
    const long wide = static_cast<long>(outputW_) * kRatioH;
    // Cross-multiplied to compare shapes in whole numbers. For 2000x1000, 18000 > 16000, so the
    // width becomes 1778 and the picture starts at x = 111.
    const long tall = static_cast<long>(outputH_) * kRatioW;
    int w = outputW_;
    int h = outputH_;
    if (wide > tall) {
        w = static_cast<int>(std::lround(static_cast<double>(outputH_) * kRatioW / kRatioH));
    } else if (wide < tall) {
        h = static_cast<int>(std::lround(static_cast<double>(outputW_) * kRatioH / kRatioW));
    }
    w = std::clamp(w, 1, outputW_);
    h = std::clamp(h, 1, outputH_);
    viewport_ = {(outputW_ - w) / 2, (outputH_ - h) / 2, w, h};
}

Vec2 Letterbox::fromWindowPoint(float x, float y) const {
    // A mouse position names a whole point: aim at its centre.
    return fromOutputPixel((x + 0.5f) * pixelsPerPointX_, (y + 0.5f) * pixelsPerPointY_);
}

Vec2 Letterbox::fromNormalised(float nx, float ny) const {
    return fromOutputPixel(nx * static_cast<float>(outputW_), ny * static_cast<float>(outputH_));
}

// Moves the origin to the picture's corner and flips y to point up. In that example, pixel 50 lies
// in the left bar and gives x = -61.
Vec2 Letterbox::fromOutputPixel(float px, float py) const {
    const float x = px - static_cast<float>(viewport_.x);
    const float yDown = py - static_cast<float>(viewport_.y);
    return {x, static_cast<float>(viewport_.h) - yDown};
}

}  // namespace platform::desktop
