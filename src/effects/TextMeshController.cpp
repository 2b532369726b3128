#include "effects/TextMeshController.h"

#include <optional>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {
// Growth is per frame, so a text swells by the same amount on any phone.
constexpr float kFullSize = 2.0f;
constexpr float kGrowthPerFrame = 0.045f;
constexpr float kRiseWhileGrowing = 0.025f;
constexpr float kRiseWhileLingering = 0.01f;
// The lingering is in game time: a paused game keeps its texts on screen.
constexpr float kLingerSeconds = 2.0f;
}  // namespace

void TextMeshController::describe(platform::TypeBuilder<TextMeshController>& t) {
    t.name("TextMeshController")
        .field("startingSize", &TextMeshController::startingSize)
        .field("myText", &TextMeshController::myText)
        .check([](const TextMeshController& c) -> std::optional<platform::FieldProblem> {
            if (!c.gameObject().text) {
                return platform::FieldProblem{"myText", "the object has no text to show it on"};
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
    startSequence(scaleUp());
}

platform::Sequence TextMeshController::scaleUp() {
    if (gameObject().text) gameObject().text->text = myText;
    while (gameObject().localScale.x < kFullSize) {
        grow();
        rise(kRiseWhileGrowing);
        co_await platform::waitFrame();
    }
    float countdown = kLingerSeconds;
    while (countdown > 0.0f) {
        countdown -= time().deltaTime();
        rise(kRiseWhileLingering);
        if (countdown <= 0.0f) destroy(&gameObject());
        co_await platform::waitFrame();
    }
}

void TextMeshController::grow() {
    platform::Vec3& scale = gameObject().localScale;
    scale.x += kGrowthPerFrame;
    scale.y += kGrowthPerFrame;
}

void TextMeshController::rise(float by) {
    platform::Vec3 position = gameObject().position();
    position.y += by;
    gameObject().setPosition(position);
}

}  // namespace bunstack
