#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/RayCast.h"

namespace platform {

class GameObject;

// The colliders a tap can hit, filed by where their boxes lie on the camera's plane. The camera
// is orthographic and looks along +z, so a tap's ray is a screen point: a cast straight along +z
// tests only the colliders filed under its point, in creation order, and finds exactly what a
// test of every collider finds. Filed again, in one walk of the scene, only when something a cast
// looks at changed since (the scene's epoch, the count of tracked writes).
class PickGrid {
public:
    // One collider as a cast tests it.
    struct Entry {
        GameObject* object = nullptr;
        Mat4 toBox;  // the inverse of its box's placement
        bool reachesPastStage = false;
    };

    // The rays it answers: straight along +z, from a point that is a number not far off the plane.
    static bool covers(const Ray& ray);

    bool holds(std::uint64_t epoch, std::uint64_t writes) const {
        return built_ && epoch == epoch_ && writes == writes_;
    }
    // Files every switched-on collider of an active object of `order` (creation order).
    void build(const std::vector<GameObject*>& order, std::uint64_t epoch, std::uint64_t writes);

    // Every collider whose box may lie under (x, y), in creation order.
    template <class F>
    void forEachUnder(float x, float y, F&& visit) const {
        const std::uint32_t* cell = nullptr;
        const std::uint32_t* cellEnd = nullptr;
        if (x >= left_ && x <= right_ && y >= bottom_ && y <= top_) {
            const std::size_t at = cellAt(column(x), row(y));
            cell = items_.data() + starts_[at];
            cellEnd = items_.data() + starts_[at + 1];
        }
        // The colliders filed under the cell and those too wide to file, merged by their places.
        const std::uint32_t* wide = wide_.data();
        const std::uint32_t* wideEnd = wide + wide_.size();
        while (cell != cellEnd || wide != wideEnd) {
            const bool fromCell = wide == wideEnd || (cell != cellEnd && *cell < *wide);
            visit(entries_[fromCell ? *cell++ : *wide++]);
        }
    }

private:
    // Where a box covers the camera's plane, widened for the rounding of the box test.
    struct Extent {
        float left, bottom, right, top;
    };
    static bool extentOf(const Mat4& box, float skew, Extent& out);
    static float skewOf(const Mat4& box);
    // Extents not sure (not numbers) go with the colliders tested for every point.
    void layCells(const std::vector<Extent>& extents, const std::vector<bool>& sure);
    std::uint32_t column(float x) const;
    std::uint32_t row(float y) const;
    std::size_t cellAt(std::uint32_t col, std::uint32_t r) const {
        return static_cast<std::size_t>(r) * columns_ + col;
    }

    bool built_ = false;
    std::uint64_t epoch_ = 0;
    std::uint64_t writes_ = 0;
    std::vector<Entry> entries_;
    // The cells, row by row over [left_, right_] x [bottom_, top_]: cell i's entries are
    // items_[starts_[i] .. starts_[i + 1]), by their places in entries_.
    float left_ = 0.0f;
    float bottom_ = 0.0f;
    float right_ = -1.0f;
    float top_ = -1.0f;
    float perColumn_ = 0.0f;  // columns per world unit
    float perRow_ = 0.0f;
    std::uint32_t columns_ = 1;
    std::uint32_t rows_ = 1;
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> items_;
    // Colliders under too many cells (a backdrop) or with no sure extent: tested for every point.
    std::vector<std::uint32_t> wide_;
};

}  // namespace platform
