/*
 * Loads the scene named in backTo, at once on the back key or after a click sound and a short wait
 * on a bound button. frame() asks for taps while the button table has entries; a hit arrives in
 * tapped(), which has the table invoke the bound operation, such as back().
 */
#include "menus/BackButton.h"

#include <optional>

#include "game/MotionSetting.h"
#include "menus/MenuTaps.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

constexpr double kPressToLoadSeconds = 0.15;
constexpr float kGrowth = 0.25f;

}  // namespace

void BackButton::describe(platform::TypeBuilder<BackButton>& t) {
    t.name("BackButton")
        .field("backTo", &BackButton::backTo)
        .field("menuClickSfx", &BackButton::menuClickSfx)
        .buttons("buttons", &BackButton::buttons)
        .buttonOperation("back", &BackButton::back)
        .check([](const BackButton& b) -> std::optional<platform::FieldProblem> {
            if (b.backTo.empty()) return platform::FieldProblem{"backTo", "names no scene"};
            return b.buttons.check("buttons", b.gameObject());
        });
}

void BackButton::frame() {
    if (!buttons.entries.empty()) startSequence(tapManager());
    if (input().back(platform::Input::BackOn::Press)) loadScene(backTo);
}

platform::Sequence BackButton::tapManager() {
    engine().taps().take(*this, *this,
                         {.on = platform::TapDelivery::On::Press, .mouseOnly = false});
    co_return;
}

void BackButton::tapped(platform::GameObject& hit) {
    platform::TapDelivery::invoke(*this, buttons, hit);
}

platform::Sequence BackButton::back(platform::ObjectRef button) {
    playSFX(menuClickSfx);
    // An empty reference skips the growth, but the scene still loads.
    if (button) makeButtonBigger(*button);
    co_await platform::waitSeconds(kPressToLoadSeconds);
    loadScene(backTo);
}

void BackButton::playSFX(const platform::SoundClip& _sfx) {
    MenuTaps::playSfx(gameObject(), _sfx);
}

void BackButton::makeButtonBigger(platform::GameObject& _objectHit) {
    if (MotionSetting::less()) return;
    const platform::Vec3 s = _objectHit.localScale;
    // Depth grows away from zero, so a mirrored button keeps its facing: z of -1 becomes -1.25,
    // where adding 0.25 would shrink it to -0.75.
    const float depthSign = s.z >= 0.0f ? 1.0f : -1.0f;
    _objectHit.localScale = {s.x + kGrowth, s.y, s.z + kGrowth * depthSign};
}

}  // namespace bunstack
