#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Math.h"
#include "platform/ScreenQuad.h"

namespace platform {

class Camera;
class Engine;
class GameObject;

// One thing to draw: a textured (or plain) quad, or a 3D text.
struct DrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    const GameObject* object = nullptr;  // good until the next frame; none for the focus ring
    float depth = 0.0f;                  // world z: bigger is further
    int order = 0;                       // the renderer's sort order

    // A quad: the mesh face in the world and on the screen, its art (empty: plain colour).
    std::array<Vec3, 4> world;
    ScreenQuad quad;
    const std::string* texture = nullptr;
    Color color;

    // A text: its lines, anchored at `at` (picture pixels, y down), each line linePx high and
    // widthScale times as wide as the font draws it.
    const std::string* text = nullptr;
    TextAnchor anchor = TextAnchor::Center;
    Vec3 worldAt;
    Vec2 at;
    float linePx = 0.0f;
    float widthScale = 1.0f;
    // Its outline, drawn outlinePx wide around the letters under them; alpha 0: none.
    Color outline;
    float outlinePx = 0.0f;

    // Kept to the stage (DrawList::stage()): all but backdrops and what is anchored to the screen.
    bool clipped = true;
};

// A rectangle of the picture in pixels, y down.
struct PictureRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// What is drawn this frame, back to front, as every front-end draws it: each shown renderer and
// 3D text of an active object that lands on the picture, in the camera's picture pixels. The
// picture is the whole screen; a screen of another shape than 16:9 shows more than the stage,
// and there only backdrops (run on to the screen's edges, their art mirrored at the stage's
// edge) and what is anchored to the screen are drawn: everything else is clipped to the stage.
class DrawList {
public:
    // Reads the running scene as it stands now.
    void build(Engine& engine);
    const std::vector<DrawItem>& items() const { return items_; }
    // Where the stage lies on the picture: the clip of every item marked clipped.
    const PictureRect& stage() const { return stage_; }

    // Where a renderer's mesh face lands on the screen (picture pixels, y down), art turned to
    // read the right way and the texture offset applied; nothing when it is edge-on or broken.
    static bool faceOnScreen(const GameObject& object, const Camera& camera, DrawItem& item);
    // The rectangle a text item covers on the picture, outline and all: never less than a
    // front-end draws, so a layout checked by it holds on every front-end.
    static PictureRect textArea(const DrawItem& item);
    // A colour channel as 0..255, as both front-ends put it on the screen.
    static int channel(float value);
    // How wide an outline is drawn around letters linePx high: thick enough to read at any size.
    static float outlineWidth(float linePx);

private:
    // How far the view runs past the stage on each side, in world units.
    struct Margins {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        bool any() const { return left > 0.0f || right > 0.0f || top > 0.0f || bottom > 0.0f; }
    };

    bool addQuad(const GameObject& object, const Camera& camera, DrawItem& item);
    bool addText(const GameObject& object, const Camera& camera, bool large, DrawItem& item);
    void addBackdrop(const GameObject& object, const Camera& camera, DrawItem item);
    void addRing(const PictureRect& box, float pictureHeight);

    std::vector<DrawItem> items_;
    PictureRect stage_;
    Margins margins_;
};

}  // namespace platform
