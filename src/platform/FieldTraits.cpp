/*
 * Converts JSON values to field values and back, one pair of load and save per field type. A load
 * checks shape and range first and writes its target only once the whole value has passed, so a
 * failed load leaves the old value in place; it returns an empty text on success and a message
 * otherwise. Vectors and colours go through readFloats, and a material hands its parts to the
 * loaders for colour, texture and 2-vector, adding the key to their messages. The context's name
 * checks are optional and skipped when unset, but a non-null object reference cannot load without
 * its resolver.
 */
#include "platform/FieldTraits.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/GameObject.h"

namespace platform {

using nlohmann::json;

namespace {

std::string expected(const char* what) {
    return std::string("expected ") + what;
}

// A number a float holds; 1e39 would turn into infinity.
std::string readFloat(const json& v, float& out) {
    if (!v.is_number()) return "expected a number";
    const double d = v.get<double>();
    // The range is tested on the double, before the cast: converting a double beyond float's range
    // is undefined behaviour in C++.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return "number " + v.dump() + " is out of range";
    }
    out = static_cast<float>(d);
    return {};
}

// "" when the list holds `count` numbers; "" with wrongShape when it is no such list.
std::string readFloats(const json& v, float* out, std::size_t count, const char* wrongShape) {
    if (!v.is_array() || v.size() != count) return expected(wrongShape);
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return expected(wrongShape);
        // A failure at a later entry leaves the earlier ones already written to out, so callers
        // pass a scratch array and copy it over only on success.
        if (auto e = readFloat(v[i], out[i]); !e.empty()) return e;
    }
    return {};
}

}  // namespace

// The JSON library keeps a number as unsigned, signed or floating, and each needs its own range
// check. The unsigned test must come first, because is_number_integer is also true for unsigned
// values.
std::string FieldTraits<int>::load(int& out, const json& v, const FieldLoadContext&) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    const std::string outOfRange = "integer " + v.dump() + " is out of range";
    if (v.is_number_unsigned()) {  // 18446744073709551615 would read as -1 through a signed get
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return outOfRange;
        out = static_cast<int>(v.get<std::uint64_t>());
        return {};
    }
    if (v.is_number_integer()) {
        const auto wide = v.get<std::int64_t>();
        if (wide < lo || wide > hi) return outOfRange;
        out = static_cast<int>(wide);
        return {};
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole number written as a float is accepted: 3.0 loads as 3, while 2.5 is refused as
        // no integer. NaN fails here too, since it never equals itself; infinity passes and is
        // caught by the range test below.
        if (std::floor(d) != d) return expected(kind());
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return outOfRange;
        out = static_cast<int>(d);
        return {};
    }
    return expected(kind());
}
json FieldTraits<int>::save(const int& in, const RefWriter&) {
    return in;
}

std::string FieldTraits<float>::load(float& out, const json& v, const FieldLoadContext&) {
    return readFloat(v, out);
}
// The float widens to the double JSON holds, so 0.1f is dumped as 0.10000000149011612.
json FieldTraits<float>::save(const float& in, const RefWriter&) {
    return in;
}

std::string FieldTraits<bool>::load(bool& out, const json& v, const FieldLoadContext&) {
    if (!v.is_boolean()) return expected(kind());
    out = v.get<bool>();
    return {};
}
json FieldTraits<bool>::save(const bool& in, const RefWriter&) {
    return in;
}

std::string FieldTraits<std::string>::load(std::string& out, const json& v,
                                           const FieldLoadContext&) {
    if (!v.is_string()) return expected(kind());
    out = v.get<std::string>();
    return {};
}
json FieldTraits<std::string>::save(const std::string& in, const RefWriter&) {
    return in;
}

std::string FieldTraits<Vec3>::load(Vec3& out, const json& v, const FieldLoadContext&) {
    float f[3];
    if (auto e = readFloats(v, f, 3, kind()); !e.empty()) return e;
    out = {f[0], f[1], f[2]};
    return {};
}

std::string FieldTraits<Vec2>::load(Vec2& out, const json& v, const FieldLoadContext&) {
    float f[2];
    if (auto e = readFloats(v, f, 2, kind()); !e.empty()) return e;
    out = {f[0], f[1]};
    return {};
}
json FieldTraits<Vec2>::save(const Vec2& in, const RefWriter&) {
    return {in.x, in.y};
}
json FieldTraits<Vec3>::save(const Vec3& in, const RefWriter&) {
    return {in.x, in.y, in.z};
}

std::string FieldTraits<Color>::load(Color& out, const json& v, const FieldLoadContext&) {
    float f[4] = {1, 1, 1, 1};
    // Only a list of exactly three takes the short form; anything else is measured against four,
    // so readFloats reports the wrong shape. [0.2, 0.4, 0.6] keeps the alpha of 1 set above.
    const std::size_t count = v.is_array() && v.size() == 3 ? 3 : 4;  // alpha may be left out
    if (auto e = readFloats(v, f, count, kind()); !e.empty()) return e;
    // Past 1 a channel is cut off where it is drawn, below 0 too: the colour meant is not shown.
    for (std::size_t i = 0; i < count; ++i) {
        if (!(f[i] >= 0.0f && f[i] <= 1.0f)) {
            return "each component must lie between 0 and 1 (" + v[i].dump() + " does not)";
        }
    }
    out = {f[0], f[1], f[2], f[3]};
    return {};
}
json FieldTraits<Color>::save(const Color& in, const RefWriter&) {
    return {in.r, in.g, in.b, in.a};
}

std::string FieldTraits<Material>::load(Material& out, const json& v, const FieldLoadContext& ctx) {
    if (!v.is_object()) return expected(kind());
    // Loading starts from a default material, not from out: a key left out resets that part to its
    // default instead of keeping the value the field had.
    Material m;
    for (const auto& [key, value] : v.items()) {
        if (key == "color") {
            if (auto e = FieldTraits<Color>::load(m.color, value, ctx); !e.empty()) {
                return "color: " + e;
            }
        } else if (key == "texture") {
            if (auto e = FieldTraits<Texture>::load(m.mainTexture, value, ctx); !e.empty()) {
                return "texture: " + e;
            }
        } else if (key == "offset") {
            if (auto e = FieldTraits<Vec2>::load(m.textureOffset, value, ctx); !e.empty()) {
                return "offset: " + e;
            }
        } else {
            // Unknown keys are errors, so a misspelt key is reported instead of silently leaving
            // the default.
            return "unknown material key '" + key + "'";
        }
    }
    out = m;
    return {};
}
json FieldTraits<Material>::save(const Material& in, const RefWriter& w) {
    // Nested braces become a JSON object only when every entry is a pair starting with a text; the
    // offset's inner braces start with a number and so become a list. The keys must match those
    // load accepts.
    return {{"color", FieldTraits<Color>::save(in.color, w)},
            {"texture", in.mainTexture.name},
            {"offset", {in.textureOffset.x, in.textureOffset.y}}};
}

std::string FieldTraits<Texture>::load(Texture& out, const json& v, const FieldLoadContext& ctx) {
    if (!v.is_string()) return expected(kind());
    const std::string name = v.get<std::string>();
    // "" is no picture at all; any other name is a picture of the art folder.
    if (!name.empty() && ctx.artExists && !ctx.artExists(name)) {
        return "no picture \"" + name + "\" in the art folder";
    }
    out.name = name;
    return {};
}
json FieldTraits<Texture>::save(const Texture& in, const RefWriter&) {
    return in.name;
}

std::string FieldTraits<SoundClip>::load(SoundClip& out, const json& v,
                                         const FieldLoadContext& ctx) {
    // Null clears the clip without asking clipExists; every text, even an empty one, is put to
    // that check when it is set.
    if (v.is_null()) {
        out.name.clear();
        return {};
    }
    if (!v.is_string()) return expected(kind());
    const std::string name = v.get<std::string>();
    if (ctx.clipExists && !ctx.clipExists(name)) return "unknown sound clip '" + name + "'";
    out.name = name;
    return {};
}
json FieldTraits<SoundClip>::save(const SoundClip& in, const RefWriter&) {
    return in.name;
}

std::string FieldTraits<ObjectRef>::load(ObjectRef& out, const json& v,
                                         const FieldLoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    // Exactly one key is allowed, so an object with both "ref" and "template", or with an extra
    // key, is refused.
    if (!v.is_object() || v.size() != 1 || !(v.contains("ref") || v.contains("template"))) {
        return expected(kind());
    }
    if (!ctx.resolve) return "object references are not allowed here";
    std::string error;
    const auto resolved = ctx.resolve(v, error);
    // The resolver must fill in error when it returns nothing: an empty text would read as success
    // with the handle unchanged.
    if (!resolved) return error;
    out = *resolved;
    return {};
}

std::string FieldTraits<std::vector<bool>>::load(std::vector<bool>& out, const json& v,
                                                 const FieldLoadContext&) {
    if (!v.is_array()) return expected(kind());
    // Elements of this vector are proxies, not real bools, so an entry cannot be passed to a
    // loader taking bool&; each flag is read by value and appended.
    std::vector<bool> flags;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_boolean()) return "entry " + std::to_string(i) + ": expected true or false";
        flags.push_back(v[i].get<bool>());
    }
    out = std::move(flags);
    return {};
}
json FieldTraits<std::vector<bool>>::save(const std::vector<bool>& in, const RefWriter&) {
    // Created as an array explicitly, so an empty list is written as [] and not as null.
    json arr = json::array();
    for (bool b : in)
        arr.push_back(b);
    return arr;
}

}  // namespace platform
