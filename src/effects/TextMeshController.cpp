#include "effects/TextMeshController.h"

#include <cmath>
#include <optional>

#include "effects/OnStage.h"
#include "game/MotionSetting.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextCatalogue.h"

namespace bunstack {

namespace {
// Growth is per frame, so a text swells by the same amount on any phone.
constexpr float kFullSize = 2.0f;
constexpr float kGrowthPerFrame = 0.045f;
constexpr float kRiseWhileGrowing = 0.025f;
constexpr float kRiseWhileLingering = 0.01f;
// The lingering is in game time: a paused game keeps its texts on screen.
constexpr float kLingerSeconds = 2.0f;
constexpr float kGrowthFramesPerSecond = 50.0f;
// Room left between a text and the stage's edge, for its outline.
constexpr float kEdgeRoom = 0.15f;
}  // namespace

void TextMeshController::describe(platform::TypeBuilder<TextMeshController>& t) {
    t.name("TextMeshController")
        .field("startingSize", &TextMeshController::startingSize)
        .field("myText", &TextMeshController::myText)
        .field("breakdownLine", &TextMeshController::breakdownLine)
        .check([](const TextMeshController& c) -> std::optional<platform::FieldProblem> {
            if (!c.gameObject().text) {
                return platform::FieldProblem{"myText", "the object has no text to show it on"};
            }
            const platform::GameObject* line = c.breakdownLine.get();
            if (line && (!line->text || line->parent() != &c.gameObject())) {
                return platform::FieldProblem{"breakdownLine",
                                              "must name a child of the text with a text of "
                                              "its own"};
            }
            return std::nullopt;
        });
}

std::optional<platform::FieldProblem> TextMeshController::floatingTextTemplate(
    const platform::ObjectRef& ref, const char* field) {
    const platform::GameObject* look = ref.get();
    if (!look || look->getBehaviour<TextMeshController>()) return std::nullopt;
    return platform::FieldProblem{field, "\"" + look->name +
                                             "\" is no floating text (it has no "
                                             "TextMeshController)"};
}

void TextMeshController::firstFrame() {
    startingSize = gameObject().localScale;
    startSequence(MotionSetting::less() ? fadeInPlace() : scaleUp());
}

void TextMeshController::showBreakdown(std::string_view key, std::vector<std::string> values) {
    platform::GameObject* line = breakdownLine.get();
    if (line && line->text) texts().show(*line->text, key, std::move(values));
}

platform::Sequence TextMeshController::scaleUp() {
    if (gameObject().text) gameObject().text->text = myText;
    keepOnStage();
    while (gameObject().localScale->x < kFullSize) {
        grow();
        rise(kRiseWhileGrowing);
        keepOnStage();
        co_await platform::waitFrame();
    }
    float countdown = kLingerSeconds;
    while (countdown > 0.0f) {
        countdown -= time().deltaTime();
        rise(kRiseWhileLingering);
        keepOnStage();
        if (countdown <= 0.0f) destroy(&gameObject());
        co_await platform::waitFrame();
    }
}

// As long as the rising amount is seen: its growth, then its linger. Growth is per frame at the
// game's rate of 50 a second.
platform::Sequence TextMeshController::fadeInPlace() {
    if (gameObject().text) gameObject().text->text = myText;
    const platform::Vec3 scale = gameObject().localScale;
    gameObject().localScale = {kFullSize, kFullSize, scale.z};
    keepOnStage();
    const float growing = (kFullSize - scale.x) / kGrowthPerFrame / kGrowthFramesPerSecond;
    const float seconds = kLingerSeconds + (growing > 0.0f ? growing : 0.0f);
    const std::vector<Letters> whole = letters();
    for (float left = seconds; left > 0.0f;) {
        co_await platform::waitFrame();
        left -= time().deltaTime();
        fade(whole, left > 0.0f ? left / seconds : 0.0f);
    }
    destroy(&gameObject());
}

std::vector<TextMeshController::Letters> TextMeshController::letters() {
    std::vector<Letters> all;
    for (platform::GameObject* o : {&gameObject(), breakdownLine.get()}) {
        if (o && o->text) all.push_back({o->ref(), o->text->color, o->text->outline});
    }
    return all;
}

// Every text of the amount at `seen` of its own see-through, from 1 (whole) to 0.
void TextMeshController::fade(const std::vector<Letters>& whole, float seen) {
    for (const Letters& l : whole) {
        platform::GameObject* o = l.object.get();
        if (!o || !o->text) continue;
        o->text->color.a = l.color.a * seen;
        o->text->outline.a = l.outline.a * seen;
    }
}

// The most a scale grows to: growth stops within one frame's growth past full size.
float TextMeshController::fullSize(float scale) const {
    const float x = gameObject().localScale->x;
    if (x >= kFullSize) return scale;
    return scale + (kFullSize + kGrowthPerFrame - x);
}

// Kept inside as it will be once fully grown, so a text near an edge stands in from the start
// instead of sliding away from it as it grows; at the top its rise gives way.
void TextMeshController::keepOnStage() {
    const OnStage::Box now = OnStage::textBox(gameObject());
    const platform::Vec3& scale = gameObject().localScale;
    if (now.empty() || !(scale.x > 0.0f) || !(scale.y > 0.0f)) return;
    const platform::Vec3 at = gameObject().position();
    const float wider = fullSize(scale.x) / scale.x;
    const float taller = fullSize(scale.y) / scale.y;
    const OnStage::Box grown{at.x + (now.left - at.x) * wider, at.x + (now.right - at.x) * wider,
                             at.y + (now.bottom - at.y) * taller, at.y + (now.top - at.y) * taller};
    OnStage::Box room = OnStage::stage(engine().camera());
    room.left += kEdgeRoom;
    room.right -= kEdgeRoom;
    room.bottom += kEdgeRoom;
    room.top -= kEdgeRoom;
    const platform::Vec2 shift = OnStage::shiftInto(grown, room);
    if (shift.x == 0.0f && shift.y == 0.0f) return;
    gameObject().setPosition({at.x + shift.x, at.y + shift.y, at.z});
}

void TextMeshController::grow() {
    platform::Vec3 scale = gameObject().localScale;
    scale.x += kGrowthPerFrame;
    scale.y += kGrowthPerFrame;
    gameObject().localScale = scale;
}

void TextMeshController::rise(float by) {
    platform::Vec3 position = gameObject().position();
    position.y += by;
    gameObject().setPosition(position);
}

}  // namespace bunstack
