/*
 * Carries sizes from the page to the engine's camera and drawn items from the engine to the page.
 * pumpEvents() reads the pixel ratio and canvas size and passes them on through fit(), which also
 * notes a changed size for takePictureLost(). draw() flattens the list into buffer_, with the
 * letters of its texts gathered in texts_, and hands both over in one call. fromPage() and
 * toPage() use the ratio and box of the latest pumpEvents().
 */
#include "platform/web/WebFrontend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace platform::web {

namespace {

// clang-format off
EM_JS(int, canvasWidth, (), { return Module.page ? Module.page.canvasWidth() : 1280; });
// With no page object the canvas counts as 1280 by 720 at ratio 1, the size box_ starts with, so
// no lost picture is noted.
EM_JS(int, canvasHeight, (), { return Module.page ? Module.page.canvasHeight() : 720; });
EM_JS(double, pagePixelRatio, (), { return Module.page ? Module.page.pixelRatio() : 1; });
// The page's safe-area insets in CSS pixels, side by side: 0 left, 1 top, 2 right, 3 bottom.
EM_JS(double, pageSafeInset, (int side), {
    return Module.page && Module.page.safeInset ? Module.page.safeInset(side) : 0;
});
EM_JS(void, nameTexture, (int id, const char* name), {
    if (Module.page) Module.page.nameTexture(id, UTF8ToString(name));
});
EM_JS(void, drawOnCanvas, (const float* items, int count, const char* texts, int textBytes,
                           double x, double y, double w, double h), {
    if (Module.page) Module.page.drawFrame(items, count, texts, textBytes, x, y, w, h);
});
// clang-format on

float anchorCode(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::Left:
            return 0.0f;
        case TextAnchor::Right:
            return 2.0f;
        case TextAnchor::Center:
            break;
    }
    // Center lands here, which makes the codes 0 left, 1 middle, 2 right.
    return 1.0f;
}

}  // namespace

// Pumps once at construction, so the camera has its screen size and insets before the first frame.
WebFrontend::WebFrontend(Engine& engine) : engine_(engine) {
    pumpEvents();
}

void WebFrontend::fit(int width, int height) {
    // The picture is the whole canvas; the camera fits the 16:9 stage inside it.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const Box b{0, 0, width, height};
    // Compared before box_ is overwritten. The flag is only ever set here, so a change stays noted
    // over several pumps until takePictureLost() clears it.
    if (b.w != box_.w || b.h != box_.h) pictureLost_ = true;
    box_ = b;
    engine_.camera().setScreenSize(b.w, b.h);
    const auto inset = [this](int side) {
        const double css = pageSafeInset(side);
        // A negative, infinite or NaN inset counts as none. The rest go from CSS to canvas pixels:
        // 20 at ratio 3 becomes 60.
        return std::isfinite(css) && css > 0.0 ? static_cast<float>(css) * pixelRatio_ : 0.0f;
    };
    engine_.camera().setSafeInsets({inset(0), inset(1), inset(2), inset(3)});
}

bool WebFrontend::pumpEvents() {
    // The page's events came in as they happened; here only the canvas's size is read.
    pixelRatio_ = static_cast<float>(pagePixelRatio());
    // The negated test catches NaN as well as zero and below; toPage() divides by this. It has to
    // be settled before fit(), which scales the insets by it.
    if (!(pixelRatio_ > 0.0f)) pixelRatio_ = 1.0f;
    fit(canvasWidth(), canvasHeight());
    return true;
}

bool WebFrontend::takePictureLost() {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
}

// At ratio 2 on a canvas 720 high, the page point (50, 100) is pixel (100, 200) from the top, so
// the result is (100, 520). toPage() undoes it: 720 - 520 = 200, and 200 / 2 = 100.
Vec2 WebFrontend::fromPage(float x, float y) const {
    const float px = x * pixelRatio_ - static_cast<float>(box_.x);
    const float py = y * pixelRatio_ - static_cast<float>(box_.y);
    return {px, static_cast<float>(box_.h) - py};
}

Vec2 WebFrontend::toPage(const Vec2& screen) const {
    const float px = screen.x + static_cast<float>(box_.x);
    const float py = static_cast<float>(box_.h) - screen.y + static_cast<float>(box_.y);
    return {px / pixelRatio_, py / pixelRatio_};
}

float WebFrontend::textureId(const std::string& name) {
    // The size is taken before the insertion, so new names get 0, 1, 2 and so on, and a known name
    // keeps its number. Entries must not be erased, or a number could be given out twice.
    const auto [it, added] = textures_.try_emplace(name, static_cast<int>(textures_.size()));
    if (added) nameTexture(it->second, name.c_str());
    return static_cast<float>(it->second);
}

void WebFrontend::draw(const DrawList& list) {
    buffer_.clear();
    texts_.clear();
    for (const DrawItem& item : list.items()) {
        // Slot 0 stays 0 for a quad and becomes 1 for a text. Slots 13 to 18 mean the same for
        // both kinds, except 17, the texture, which a text leaves at 0; slots 1 to 12 depend on
        // the kind.
        float f[kItemFloats] = {};
        f[18] = item.clipped ? 1.0f : 0.0f;
        f[13] = static_cast<float>(DrawList::channel(item.color.r));
        f[14] = static_cast<float>(DrawList::channel(item.color.g));
        f[15] = static_cast<float>(DrawList::channel(item.color.b));
        f[16] = static_cast<float>(DrawList::channel(item.color.a));
        if (item.kind == DrawItem::Kind::Quad) {
            for (std::size_t i = 0; i < 4; ++i) {
                f[1 + 2 * i] = item.quad.corners[i].x;
                f[2 + 2 * i] = item.quad.corners[i].y;
            }
            f[9] = item.quad.u0;
            f[10] = item.quad.u1;
            f[11] = item.quad.v0;
            f[12] = item.quad.v1;
            // Numbers start at 0, so -1 marks a quad without a texture.
            f[17] = item.texture ? textureId(*item.texture) : -1.0f;
        } else {
            f[0] = 1.0f;
            f[1] = item.at.x;
            f[2] = item.at.y;
            f[3] = item.linePx;
            f[4] = item.widthScale;
            f[5] = anchorCode(item.anchor);
            // Offset and length count bytes, not letters, and the offset must be taken before the
            // text is appended. Texts of 5 and 3 bytes get offset 0, length 5 and offset 5, length
            // 3.
            f[6] = static_cast<float>(texts_.size());
            f[7] = static_cast<float>(item.text->size());
            f[8] = static_cast<float>(DrawList::channel(item.outline.r));
            f[9] = static_cast<float>(DrawList::channel(item.outline.g));
            f[10] = static_cast<float>(DrawList::channel(item.outline.b));
            f[11] = static_cast<float>(DrawList::channel(item.outline.a));
            f[12] = item.outlinePx;
            texts_ += *item.text;
        }
        buffer_.insert(buffer_.end(), std::begin(f), std::end(f));
    }
    const PictureRect& stage = list.stage();
    drawOnCanvas(buffer_.data(), static_cast<int>(buffer_.size() / kItemFloats), texts_.data(),
                 static_cast<int>(texts_.size()), stage.x, stage.y, stage.w, stage.h);
}

}  // namespace platform::web
