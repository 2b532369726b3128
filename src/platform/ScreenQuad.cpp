#include "platform/ScreenQuad.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float length(const Vec2& a, const Vec2& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

bool ScreenQuad::mirrored() const {
    const Vec2& o = corners[0];
    const Vec2 alongS{corners[1].x - o.x, corners[1].y - o.y};
    const Vec2 alongT{corners[2].x - o.x, corners[2].y - o.y};
    // With y down, a face whose u runs right and v runs up has a negative cross product.
    const float cross = alongS.x * alongT.y - alongS.y * alongT.x;
    const float uSign = u1 >= u0 ? 1.0f : -1.0f;
    const float vSign = v1 >= v0 ? 1.0f : -1.0f;
    return cross * uSign * vSign > 0.0f;
}

void ScreenQuad::makeReadable() {
    if (!mirrored()) return;
    u0 = 1.0f - u0;
    u1 = 1.0f - u1;
}

void ScreenQuad::scroll(const Vec2& offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    // Only the fraction matters; dropping the whole part keeps big offsets precise.
    const float du = offset.x - std::floor(offset.x);
    const float dv = offset.y - std::floor(offset.y);
    u0 += du;
    u1 += du;
    v0 += dv;
    v1 += dv;
}

Vec2 ScreenQuad::drawnSize() const {
    const auto& c = corners;
    return {std::max(length(c[0], c[1]), length(c[2], c[3])),
            std::max(length(c[0], c[2]), length(c[1], c[3]))};
}

bool ScreenQuad::outside(float width, float height) const {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return maxX < 0.0f || maxY < 0.0f || minX > width || minY > height;
}

}  // namespace platform
