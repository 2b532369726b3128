/*
 * Turns mouse points and normalised touch positions into output pixels, then measures y up from
 * the output's bottom edge; both paths use the sizes fit() last stored, so it has to run after a
 * resize before they are asked.
 */
#include "platform/desktop/PictureFit.h"

#include <algorithm>

namespace platform::desktop {

void PictureFit::fit(int outputW, int outputH, int windowW, int windowH) {
    outputW_ = std::max(outputW, 1);
    outputH_ = std::max(outputH, 1);
    // An output of 2560 pixels over 1280 points gives 2, so point 10 lands on pixel 21.
    pixelsPerPointX_ =
        windowW > 0 ? static_cast<float>(outputW_) / static_cast<float>(windowW) : 1.0f;
    pixelsPerPointY_ =
        windowH > 0 ? static_cast<float>(outputH_) / static_cast<float>(windowH) : 1.0f;
}

Vec2 PictureFit::fromWindowPoint(float x, float y) const {
    // A mouse position names a whole point: aim at its centre.
    return fromOutputPixel((x + 0.5f) * pixelsPerPointX_, (y + 0.5f) * pixelsPerPointY_);
}

Vec2 PictureFit::fromNormalised(float nx, float ny) const {
    return fromOutputPixel(nx * static_cast<float>(outputW_), ny * static_cast<float>(outputH_));
}

Vec2 PictureFit::fromOutputPixel(float px, float py) const {
    return {px, static_cast<float>(outputH_) - py};
}

}  // namespace platform::desktop
