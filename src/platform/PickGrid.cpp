#include "platform/PickGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"

namespace platform {

namespace {
// About one collider per cell; a grid no finer than this either way.
constexpr double kMostCellsAcross = 256.0;
// A collider under more cells than this (a backdrop, a panel's shade) is tested for every point.
constexpr std::size_t kMostCellsPerCollider = 64;
// How far from the plane a ray may start and still be answered here (the camera's is 10): the
// box test's rounding grows with it.
constexpr float kFarthestStart = 100.0f;

bool finite(float v) {
    return std::isfinite(v);
}
}  // namespace

bool PickGrid::covers(const Ray& ray) {
    return ray.direction.x == 0.0f && ray.direction.y == 0.0f && ray.direction.z == 1.0f &&
           finite(ray.origin.x) && finite(ray.origin.y) && std::abs(ray.origin.z) <= kFarthestStart;
}

// The box is the unit cube placed by `box`: its shadow on the plane spans half the absolute sum
// of each axis' row either way from its centre. The box test rounds, by more the more `box`
// skews the cube (`skew`: 1 for a box only turned and stretched along its own axes), so the
// shadow is widened well past that: a point the test counts as inside is always filed under
// the box, and a wider shadow costs only a test more.
bool PickGrid::extentOf(const Mat4& box, float skew, Extent& out) {
    const float* m = box.m;
    const float ex = 0.5f * (std::abs(m[0]) + std::abs(m[4]) + std::abs(m[8]));
    const float ey = 0.5f * (std::abs(m[1]) + std::abs(m[5]) + std::abs(m[9]));
    const float ez = 0.5f * (std::abs(m[2]) + std::abs(m[6]) + std::abs(m[10]));
    const float reach = ex + ey + ez + std::abs(m[12]) + std::abs(m[13]) + std::abs(m[14]);
    const float pad = 1e-5f * skew * (reach + kFarthestStart) + 1e-6f;
    out = {m[12] - ex - pad, m[13] - ey - pad, m[12] + ex + pad, m[13] + ey + pad};
    return finite(out.left) && finite(out.bottom) && finite(out.right) && finite(out.top);
}

// How far the box's placement is from only turning and stretching the cube along its own axes:
// the lengths of its three axes in the world over the volume they span (1 for a box that is
// only turned and stretched; the flatter the cube is squashed, the more).
float PickGrid::skewOf(const Mat4& box) {
    const float* m = box.m;
    const auto length = [m](int axis) {
        const double x = m[4 * axis], y = m[4 * axis + 1], z = m[4 * axis + 2];
        return std::sqrt(x * x + y * y + z * z);
    };
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    const double volume = std::abs(a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g));
    const double skew = length(0) * length(1) * length(2) / volume;
    return std::isfinite(skew) ? static_cast<float>(std::max(skew, 1.0))
                               : std::numeric_limits<float>::infinity();
}

void PickGrid::build(const std::vector<GameObject*>& order, std::uint64_t epoch,
                     std::uint64_t writes) {
    built_ = true;
    epoch_ = epoch;
    writes_ = writes;
    entries_.clear();
    std::vector<Extent> extents;
    std::vector<bool> sure;
    for (GameObject* o : order) {
        if (o->isDestroyed() || !o->collider || !o->collider->enabled || !o->activeInHierarchy())
            continue;
        const Mat4 box = colliderBox(o->localToWorld(), *o->collider);
        Entry entry{o, {}, o->reachesPastStage()};
        // A box with no inverse is never entered: the box test misses it too.
        if (!box.inverse(entry.toBox)) continue;
        Extent extent{};
        sure.push_back(extentOf(box, skewOf(box), extent));
        extents.push_back(extent);
        entries_.push_back(entry);
    }
    layCells(extents, sure);
}

void PickGrid::layCells(const std::vector<Extent>& extents, const std::vector<bool>& sure) {
    wide_.clear();
    items_.clear();
    left_ = bottom_ = 0.0f;
    right_ = top_ = -1.0f;  // nothing inside
    columns_ = rows_ = 1;
    perColumn_ = perRow_ = 0.0f;
    std::size_t filed = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        if (!sure[i]) continue;
        const Extent& e = extents[i];
        if (filed++ == 0) {
            left_ = e.left, bottom_ = e.bottom, right_ = e.right, top_ = e.top;
            continue;
        }
        left_ = std::min(left_, e.left);
        bottom_ = std::min(bottom_, e.bottom);
        right_ = std::max(right_, e.right);
        top_ = std::max(top_, e.top);
    }
    const double width = static_cast<double>(right_) - left_;
    const double height = static_cast<double>(top_) - bottom_;
    if (filed > 0 && width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height)) {
        const double n = static_cast<double>(filed);
        columns_ = static_cast<std::uint32_t>(
            std::clamp(std::round(std::sqrt(n * width / height)), 1.0, kMostCellsAcross));
        rows_ = static_cast<std::uint32_t>(
            std::clamp(std::round(std::sqrt(n * height / width)), 1.0, kMostCellsAcross));
        perColumn_ = static_cast<float>(columns_ / width);
        perRow_ = static_cast<float>(rows_ / height);
    }
    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    starts_.assign(cells + 1, 0);
    // Which cells each filed collider spans; a collider spanning too many is tested everywhere.
    struct Span {
        std::uint32_t c0, c1, r0, r1;
    };
    std::vector<Span> spans(extents.size());
    std::vector<bool> filedHere(extents.size(), false);
    for (std::size_t i = 0; i < extents.size(); ++i) {
        if (sure[i]) {
            const Extent& e = extents[i];
            Span& s = spans[i];
            s = {column(e.left), column(e.right), row(e.bottom), row(e.top)};
            const std::size_t under = static_cast<std::size_t>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1);
            filedHere[i] = under <= kMostCellsPerCollider;
        }
        if (!filedHere[i]) {
            wide_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const Span& s = spans[i];
        for (std::uint32_t r = s.r0; r <= s.r1; ++r) {
            for (std::uint32_t c = s.c0; c <= s.c1; ++c)
                ++starts_[cellAt(c, r) + 1];
        }
    }
    for (std::size_t i = 0; i < cells; ++i)
        starts_[i + 1] += starts_[i];
    items_.resize(starts_[cells]);
    // Filled in creation order, so every cell lists its colliders in creation order.
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < extents.size(); ++i) {
        if (!filedHere[i]) continue;
        const Span& s = spans[i];
        for (std::uint32_t r = s.r0; r <= s.r1; ++r) {
            for (std::uint32_t c = s.c0; c <= s.c1; ++c)
                items_[next[cellAt(c, r)]++] = static_cast<std::uint32_t>(i);
        }
    }
}

// Never falling as x rises, so a point inside an extent lands between the extent's own ends.
std::uint32_t PickGrid::column(float x) const {
    const float at = (x - left_) * perColumn_;
    if (!(at > 0.0f)) return 0;
    if (at >= static_cast<float>(columns_)) return columns_ - 1;
    return std::min(static_cast<std::uint32_t>(at), columns_ - 1);
}

std::uint32_t PickGrid::row(float y) const {
    const float at = (y - bottom_) * perRow_;
    if (!(at > 0.0f)) return 0;
    if (at >= static_cast<float>(rows_)) return rows_ - 1;
    return std::min(static_cast<std::uint32_t>(at), rows_ - 1);
}

}  // namespace platform
