/*
 * Decides whether a frame must be drawn by hashing its draw list and comparing that with the hash
 * of the last list passed for drawing. needsDrawing() gets the hash from fingerprint(), which
 * feeds the items in order through one Mix. A frame that is not shown skips the hashing and sets
 * lost_, so the next shown one is drawn even if its hash is unchanged.
 */
#include "platform/PictureWatch.h"

#include <cstring>
#include <string>

#include "platform/DrawList.h"

namespace platform {

namespace {

// FNV-1a over the bytes of each value, in the order drawn.
class Mix {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        // Hashes the raw bytes, so T must be a plain type without padding; 0.0f and -0.0f differ
        // here, which can only cause an extra redraw.
        bytes(&v, sizeof(T));
    }
    void text(const std::string& s) {
        // The length goes first so neighbouring texts cannot run together: "ab" then "c" differs
        // from "a" then "bc".
        value(s.size());
        bytes(s.data(), s.size());
    }
    void color(const Color& c) {
        value(c.r);
        value(c.g);
        value(c.b);
        value(c.a);
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t PictureWatch::fingerprint(const DrawList& list) {
    Mix mix;
    mix.value(list.items().size());
    for (const DrawItem& item : list.items()) {
        mix.value(static_cast<int>(item.kind));
        mix.color(item.color);
        if (item.kind == DrawItem::Kind::Quad) {
            for (const Vec2& corner : item.quad.corners) {
                mix.value(corner.x);
                mix.value(corner.y);
            }
            mix.value(item.quad.u0);
            mix.value(item.quad.u1);
            mix.value(item.quad.v0);
            mix.value(item.quad.v1);
            mix.text(item.texture ? *item.texture : std::string());
        } else {
            mix.text(item.text ? *item.text : std::string());
            mix.value(static_cast<int>(item.anchor));
            mix.value(item.at.x);
            mix.value(item.at.y);
            mix.value(item.linePx);
            mix.value(item.widthScale);
        }
    }
    return mix.hash();
}

bool PictureWatch::needsDrawing(const DrawList& list, bool shown) {
    if (!shown) {
        lost_ = true;  // what it showed before it went is not to be trusted when it is back
        return false;
    }
    const std::uint64_t now = fingerprint(list);
    if (!lost_ && now == drawn_) return false;
    // Recorded before the caller draws, so after true it must draw this list or call
    // pictureLost().
    drawn_ = now;
    lost_ = false;
    return true;
}

}  // namespace platform
