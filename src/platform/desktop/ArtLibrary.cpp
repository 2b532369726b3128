/*
 * Turns SVG files into textures and caches them by name and longest side. texture() gets the
 * source and natural size from art(), which reads each file once, picks a size with bucketFor()
 * and calls rasterise() only when that size is not cached. Textures are made by stretched_ and
 * handed back to it for release. endFrame() moves the frame count that ages them, so a returned
 * pointer is good only until its size is dropped there or by clear().
 */
#include "platform/desktop/ArtLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneLibrary.h"

namespace platform::desktop {

namespace {

// Neighbouring sizes differ by a factor of 2^(1/4), about 1.19.
constexpr int kBucketsPerDoubling = 4;

// Texture names come from scene data: keep them inside the art folder.
bool safeName(const std::string& name) {
    // Dots are allowed, so ".." needs its own check; a slash fails the character test below.
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// The number in attribute `key` of the <svg> tag, e.g. width="384"; 0 when absent.
float svgAttribute(const std::string& tag, const std::string& key) {
    // The leading space keeps "width" from matching inside "stroke-width".
    const std::string pattern = " " + key + "=\"";
    const auto at = tag.find(pattern);
    if (at == std::string::npos) return 0.0f;
    const char* begin = tag.data() + at + pattern.size();
    float value = 0.0f;
    // Parsing stops at the first character that is not part of the number, so "384px" reads as
    // 384.
    const auto r = std::from_chars(begin, tag.data() + tag.size(), value);
    if (r.ec != std::errc() || !std::isfinite(value) || value <= 0.0f || value > 1e5f) return 0.0f;
    return value;
}

// The picture's natural size: width and height, else the view box, else a square.
void naturalSize(const std::string& svg, float& width, float& height) {
    const auto open = svg.find("<svg");
    const auto close = open == std::string::npos ? open : svg.find('>', open);
    const std::string tag =
        open == std::string::npos ? std::string() : svg.substr(open, close - open);
    width = svgAttribute(tag, "width");
    height = svgAttribute(tag, "height");
    if (width > 0.0f && height > 0.0f) return;
    const auto box = tag.find(" viewBox=\"");
    if (box != std::string::npos) {
        float v[4] = {};
        // Skips the 10 characters of the search pattern to the first number. The four are x, y,
        // width and height: "0 0 24 48" gives 24 by 48.
        const char* p = tag.data() + box + 10;
        const char* end = tag.data() + tag.size();
        bool ok = true;
        for (float& f : v) {
            while (p < end && (*p == ' ' || *p == ','))
                ++p;
            const auto r = std::from_chars(p, end, f);
            ok = ok && r.ec == std::errc();
            p = r.ptr;
        }
        if (ok && std::isfinite(v[2]) && std::isfinite(v[3]) && v[2] > 0 && v[3] > 0) {
            width = v[2];
            height = v[3];
            return;
        }
    }
    // Also the result when there is no <svg tag; both sides are thus above zero, as the divisions
    // in texture() and rasterise() need.
    width = height = 256.0f;
}

}  // namespace

ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::string artDir, Log& log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(log), stretched_(renderer) {}

ArtLibrary::~ArtLibrary() {
    // Runs before the members are destroyed, while stretched_ can still release the textures.
    clear();
}

int ArtLibrary::bucketFor(float pixels) {
    // Written as a negation so that NaN lands here too.
    if (!(pixels > kMinPixels)) return kMinPixels;
    if (pixels >= kMaxPixels) return kMaxPixels;
    // Rounds up to the next quarter power of two: 100 gives step 27 and size 108. The small
    // subtractions keep rounding noise from lifting an exact 64 to a larger size.
    const double step = std::ceil(std::log2(pixels) * kBucketsPerDoubling - 1e-9);
    const int size = static_cast<int>(std::ceil(std::exp2(step / kBucketsPerDoubling) - 1e-6));
    return std::clamp(size, kMinPixels, kMaxPixels);
}

SDL_Texture* ArtLibrary::texture(const std::string& name, float drawnW, float drawnH) {
    const Art& a = art(name);
    if (a.missing) return nullptr;
    // Enough pixels for whichever side is stretched most, keeping the picture's own shape.
    const float scale = std::max(std::abs(drawnW) / a.width, std::abs(drawnH) / a.height);
    // A 200x100 picture drawn at 50x50 has scale 0.5, so it asks for 100 and gets 108, rasterised
    // as 108x54.
    const int longest = bucketFor(scale * std::max(a.width, a.height));
    auto [it, added] = textures_.try_emplace({name, longest});
    // A null result is cached as well, so a size that failed is not tried and logged again on each
    // draw.
    if (added) it->second.texture = rasterise(name, a, longest);
    it->second.lastUsed = frame_;
    return it->second.texture;
}

const ArtLibrary::Art& ArtLibrary::art(const std::string& name) {
    // The entry is added even for a bad name or unreadable file, which is why the failure is
    // logged once and the disk is not asked again.
    auto [it, added] = art_.try_emplace(name);
    if (!added) return it->second;
    Art& a = it->second;
    const std::string file = artDir_ + "/" + name + ".svg";
    if (!safeName(name) || !readTextFile(file, a.svg)) {
        a.missing = true;
        reportMissing(name, "no file " + file);
        return a;
    }
    naturalSize(a.svg, a.width, a.height);
    return a;
}

SDL_Texture* ArtLibrary::rasterise(const std::string& name, const Art& a, int longest) {
    const float fit = static_cast<float>(longest) / std::max(a.width, a.height);
    // At least one pixel, as the short side of a very thin picture can round to 0.
    const int w = std::max(1, static_cast<int>(std::lround(a.width * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(a.height * fit)));
    // SDL reads the SVG text in place without copying it, so a.svg must stay unchanged until the
    // close.
    SDL_RWops* data = SDL_RWFromConstMem(a.svg.data(), static_cast<int>(a.svg.size()));
    SDL_Surface* surface = data ? IMG_LoadSizedSVG_RW(data, w, h) : nullptr;
    if (data) SDL_RWclose(data);
    if (!surface) {
        // Marks the whole picture, not just this size: later calls to texture() return null before
        // reaching the cache.
        art_[name].missing = true;
        reportMissing(name, std::string("the file does not rasterise (") + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Texture* texture = stretched_.make(surface);
    SDL_FreeSurface(surface);
    // Not marked missing here: the SVG itself is good, and another size may still become a
    // texture.
    if (!texture) {
        log_.write("Art '" + name + "' at " + std::to_string(w) + "x" + std::to_string(h) +
                   " px did not become a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void ArtLibrary::reportMissing(const std::string& name, const std::string& why) {
    log_.write("Art '" + name + "' is missing (" + why + "); drawn in magenta");
}

void ArtLibrary::endFrame() {
    stretched_.endFrame();
    ++frame_;
    // Sweeps on every 60th frame only, so an unused size goes 301 to 360 frames after its last
    // use: last drawn in frame 10, it is dropped at 360.
    if (frame_ % 60 != 0) return;
    std::erase_if(textures_, [this](const auto& entry) {
        if (frame_ - entry.second.lastUsed <= kKeepFrames) return false;
        // The entry holds a bare pointer, so the texture must be released before the entry is
        // erased.
        stretched_.release(entry.second.texture);
        return true;
    });
}

// Leaves art_ alone: sources, natural sizes and missing marks survive, so the next draw rasterises
// without reading the file again.
void ArtLibrary::clear() {
    for (auto& [key, cached] : textures_) {
        stretched_.release(cached.texture);
    }
    textures_.clear();
}

}  // namespace platform::desktop
