#include "game/ReachCue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

using platform::GameObject;
using platform::Vec3;

const platform::Color kWithinReachTint{0.5f, 0.5f, 0.5f, 1.0f};
const platform::Color kOutOfReachTint{1.0f, 1.0f, 1.0f, 1.0f};
// In world units, whatever the target's size: how far the marks stand out past its picture,
// how long each mark's arms are, and how far in front of it they are drawn.
constexpr float kMargin = 0.1f;
constexpr float kMarkSize = 0.55f;
constexpr float kInFront = 0.02f;
// The marks are drawn in front of the counter (a seated customer's lower edge stands behind it)
// and behind what is held, at this depth unless the target itself stands further forward.
constexpr float kDrawnAtDepth = -0.3f;

// One corner mark: which corner (x and y side) and how its art (an L opening to the lower
// right, for the top left corner) is turned to fit there.
struct Corner {
    float x, y, degrees;
};
constexpr std::array<Corner, 4> kCorners{{{-1, 1, 0}, {1, 1, -90}, {1, -1, 180}, {-1, -1, 90}}};

// The marks keep their size and shape on a target stretched any way: each is placed and sized
// in the target's own units from the target's size in the world.
void placeMarks(GameObject& frame, const Vec3& targetSize) {
    // Signed: a target mirrored along an axis still gets its marks the right way round.
    const float halfW = std::abs(targetSize.x) / 2 + kMargin - kMarkSize / 2;
    const float halfH = std::abs(targetSize.y) / 2 + kMargin - kMarkSize / 2;
    std::size_t i = 0;
    for (GameObject* mark : frame.children()) {
        if (i == kCorners.size()) break;
        const Corner& c = kCorners[i++];
        const bool quarterTurn = c.degrees == 90 || c.degrees == -90;
        mark->localPosition = Vec3{c.x * halfW / targetSize.x, c.y * halfH / targetSize.y, 0};
        mark->setLocalEulerAngles({0, 0, c.degrees});
        const float alongX = kMarkSize / (quarterTurn ? targetSize.y : targetSize.x);
        const float alongY = kMarkSize / (quarterTurn ? targetSize.x : targetSize.y);
        mark->localScale = Vec3{alongX, alongY, 1};
    }
}

void frameIt(GameObject& target) {
    platform::Engine& engine = target.engine();
    const GameObject* look = engine.findTemplate(ReachCue::kFrame);
    if (!look) return;
    GameObject* frame = engine.instantiate(*look, target.position(), {});
    if (!frame) return;
    frame->setParent(&target, false);
    const Vec3 size = target.lossyScale();
    if (!(std::abs(size.x) > 1e-4f && std::abs(size.y) > 1e-4f && std::abs(size.z) > 1e-4f)) {
        engine.destroy(frame);
        return;
    }
    frame->localPosition = Vec3{0, 0, -kInFront / size.z};
    frame->localScale = Vec3{1, 1, 1};
    placeMarks(*frame, size);
    const float offset = std::min(0.0f, kDrawnAtDepth - frame->position().z);
    for (GameObject* mark : frame->children())
        if (mark->renderer) mark->renderer->drawDepthOffset = offset;
}

}  // namespace

void ReachCue::show(GameObject& target, bool withinReach) {
    if (target.renderer)
        target.renderer->material.color = withinReach ? kWithinReachTint : kOutOfReachTint;
    GameObject* frame = target.findChild(kFrame);
    if (withinReach && !frame) {
        frameIt(target);
    } else if (!withinReach && frame) {
        target.engine().destroy(frame);
    }
}

}  // namespace bunstack
