#pragma once

#include <array>

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Tracked.h"

namespace platform {

class SoundSystem;

// A texture or a sound clip, by the name the art and sound catalogues know it by.
struct Texture {
    std::string name;
    friend bool operator==(const Texture&, const Texture&) = default;
};

struct SoundClip {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const SoundClip&, const SoundClip&) = default;
};

// Materials are values: a renderer owns its copy.
struct Material {
    Color color;
    Texture mainTexture;
    Vec2 textureOffset;  // of the main texture
    friend bool operator==(const Material&, const Material&) = default;
};

// Quad: 1x1 in the xy plane. Plane: 10x10 in the xz plane, facing up. Box: 1x1x1.
enum class Mesh { Quad, Plane, Box };

// The sides of a backdrop (a wall, a floor, a menu's background) that run on to the screen's
// edges where the screen is wider or taller than the 16:9 stage.
enum BackdropSide : unsigned char {
    kBackdropLeft = 1,
    kBackdropRight = 2,
    kBackdropTop = 4,
    kBackdropBottom = 8,
    kBackdropAll = 15,
};

struct Renderer {
    bool enabled = true;
    Mesh mesh = Mesh::Quad;
    Material material;
    // Drawing order among equal depths; lower draws first.
    int sortOrder = 0;
    // Added to the world z where the draw list sorts: drawn further back (or forward) without
    // moving, so nothing that depends on where the object is changes.
    float drawDepthOffset = 0.0f;
    // Sides that reach past the stage (BackdropSide bits); 0: kept to the stage like the rest.
    // Tracked: a tap past the stage reaches only backdrops.
    Tracked<unsigned char> backdrop = static_cast<unsigned char>(0);
    // What a backdrop shows past the stage on each side (left, right, top, bottom): art made to
    // stand beside its own and go on from it, where mirroring the art would copy a thing of the
    // room (a window, an awning, a menu board). A side without shows the art mirrored.
    std::array<Texture, 4> runOn;

    void setMaterial(const Material& m) { material = m; }
};

// A box in the object's local space. A mesh collider is tested as its box. Every field is
// tracked (written whole, `size = {...}`), so that a ray cast made earlier knows it still holds.
struct Collider {
    Tracked<bool> enabled = true;
    Tracked<Vec3> center;
    Tracked<Vec3> size = Vec3{1.0f, 1.0f, 1.0f};
    Tracked<bool> mesh = false;
};

enum class TextAnchor { Left, Center, Right };

// A corner or an edge of the screen an object is held to (the HUD, a menu's back button).
enum class ScreenAnchor {
    None,
    TopLeft,
    Top,
    TopRight,
    Left,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

struct TextMesh {
    std::string text;
    // A text from the language tables: its key and the values for its "{}" marks. The engine
    // writes `text` from them, again whenever the language changes; "" for a text the code sets.
    std::string key;
    std::vector<std::string> values;
    float characterSize = 0.5f;  // world height of one line at scale 1
    // The line's height when the player chose large texts; 0: kLargeShare times characterSize.
    // A text with less room around it gives its own (its characterSize: it keeps its size).
    float largeSize = 0.0f;
    static constexpr float kLargeShare = 1.25f;
    float lineSize(bool large) const {
        if (!large) return characterSize;
        return largeSize > 0.0f ? largeSize : characterSize * kLargeShare;
    }
    Color color{0.17f, 0.13f, 0.09f, 1.0f};
    // Drawn around every letter so the text reads on any background; see-through: none.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    TextAnchor anchor = TextAnchor::Center;
};

// One per object. Headless, a clip "plays" for its length counted in unscaled frame steps.
class SoundSource {
public:
    SoundClip clip;
    float volume = 1.0f;

    void play();
    // The game's way to sound off: take the clip, and start it unless this source still plays.
    void playUnlessPlaying(const SoundClip& next);
    void stop();
    bool isPlaying() const;

    // Wired by the engine when the object joins it.
    void attach(SoundSystem* system, int id) {
        system_ = system;
        id_ = id;
        endsAt_ = 0.0;
    }
    int id() const { return id_; }

private:
    SoundSystem* system_ = nullptr;
    int id_ = 0;
    double endsAt_ = 0.0;
};

}  // namespace platform
