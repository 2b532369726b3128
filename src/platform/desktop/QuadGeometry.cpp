/*
 * Cuts a quad into a grid of smaller ones so that a texture seems to repeat, and appends them as
 * indexed triangles. The u and v ranges are split separately into spans, which hold a stretch of
 * the edge and the texture coordinates at its two ends. append() then pairs the spans of both
 * directions and places their corners by bilinear interpolation. The output vectors are added to
 * and never cleared, so emptying them is up to the caller.
 */
#include "platform/desktop/QuadGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

struct Span {
    float from = 0.0f;  // parameter along the edge, 0..1
    float to = 1.0f;
    float texFrom = 0.0f;  // texture coordinate at each end, 0..1
    float texTo = 1.0f;
};

// Pieces of the edge between texture coordinates a (at 0) and b (at 1), one per repeat.
std::vector<Span> repeatsAlong(float a, float b) {
    const double from = a;
    const double to = b;
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const auto at = [&](double p) { return from + (to - from) * p; };
    // Equal or NaN ends also come here, since hi > lo is false for them. The single span covers
    // the whole edge, so its texture coordinates may run past 1.
    if (hi - lo > QuadGeometry::kMaxRepeats || !(hi > lo)) {
        const double base = std::floor(lo);
        return {Span{0.0f, 1.0f, static_cast<float>(from - base), static_cast<float>(to - base)}};
    }
    std::vector<double> cuts{0.0};
    // For 0.5 to 2.25 the cuts fall at 0.286 and 0.857, giving texture stretches 0.5 to 1, 0 to 1
    // and 0 to 0.25.
    for (double whole = std::floor(lo) + 1.0; whole < hi; whole += 1.0)
        cuts.push_back((whole - from) / (to - from));
    cuts.push_back(1.0);
    std::sort(cuts.begin(), cuts.end());

    std::vector<Span> spans;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double p0 = cuts[i];
        const double p1 = cuts[i + 1];
        if (p1 - p0 < 1e-9) continue;
        // The middle decides which repeat a piece is in; its ends can lie on whole numbers, where
        // floor() could pick the neighbour.
        const double base = std::floor(at((p0 + p1) / 2));
        const auto tex = [&](double p) {
            return static_cast<float>(std::clamp(at(p) - base, 0.0, 1.0));
        };
        spans.push_back({static_cast<float>(p0), static_cast<float>(p1), tex(p0), tex(p1)});
    }
    return spans;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vec2 pointAt(const ScreenQuad& q, float s, float t) {
    return lerp(lerp(q.corners[0], q.corners[1], s), lerp(q.corners[2], q.corners[3], s), t);
}

}  // namespace

void QuadGeometry::append(const ScreenQuad& quad, const SDL_Color& color,
                          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const std::vector<Span> alongS = repeatsAlong(quad.u0, quad.u1);
    const std::vector<Span> alongT = repeatsAlong(quad.v0, quad.v1);
    const auto vertex = [&](float s, float t, float u, float v) {
        const Vec2 p = pointAt(quad, s, t);
        // SDL's texture rows run from the top; our v = 0 is the bottom of the picture.
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, 1.0f - v}});
    };
    for (const Span& t : alongT) {
        for (const Span& s : alongS) {
            const int first = static_cast<int>(vertices.size());
            vertex(s.from, t.from, s.texFrom, t.texFrom);
            vertex(s.to, t.from, s.texTo, t.texFrom);
            vertex(s.from, t.to, s.texFrom, t.texTo);
            vertex(s.to, t.to, s.texTo, t.texTo);
            for (int i : {0, 1, 2, 1, 3, 2})
                indices.push_back(first + i);
        }
    }
}

}  // namespace platform::desktop
