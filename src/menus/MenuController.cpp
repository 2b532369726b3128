/*
 * Shows the stored money and carries the player from the menu to other scenes. Each frame() sets
 * the tap gate, and a tap that passes it reaches one of the operations bound in the button table.
 * Those that change scene first call taps_.leave(), then wait kLeaveSeconds and load; quit() only
 * asks the host and leaves the menu running. The canTap flag is shared with the pulse, which
 * closes the gate while it runs.
 */
#include "menus/MenuController.h"

#include <string>

#include "game/NextGame.h"
#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "game/TextKeys.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;
namespace scenes = scene_names;

namespace {
// Long enough for the click and the pulse to be seen before the screen changes.
constexpr double kLeaveSeconds = 1.0;
}  // namespace

void MenuController::describe(platform::TypeBuilder<MenuController>& t) {
    t.name("MenuController")
        .field("buttonAnimationSpeed", &MenuController::buttonAnimationSpeed)
        .field("canTap", &MenuController::canTap)
        .required("tapSfx", &MenuController::tapSfx)
        .required("playerMoney", &MenuController::playerMoney)
        .buttons("buttons", &MenuController::buttons)
        .buttonOperation("playFreeplay", &MenuController::playFreeplay)
        .buttonOperation("openCareer", &MenuController::openCareer)
        .buttonOperation("openShop", &MenuController::openShop)
        .buttonOperation("openCoinPacks", &MenuController::openCoinPacks)
        .buttonOperation("quit", &MenuController::quit)
        .buttonOperation("openSettings", &MenuController::openSettings)
        .check([](const MenuController& m) -> std::optional<platform::FieldProblem> {
            // The money label is tested before the button table, so a scene with both wrong
            // reports only playerMoney at first.
            if (!m.playerMoney || !m.playerMoney->text)
                return platform::FieldProblem{"playerMoney", "needs an object with a text"};
            return m.buttons.check("buttons", m.gameObject());
        });
}

// taps_ keeps references to this object and to buttons, not copies; it is declared after buttons,
// so the table exists by the time it is bound.
MenuController::MenuController() : taps_(*this, buttons) {}

// A game left through the pause panel may have stopped the clock; the menu's pulses need it.
void MenuController::create() {
    time().setTimeScale(1.0f);
    const int money = prefs().getInt(keys::kPlayerMoney);
    if (playerMoney && playerMoney->text)
        texts().show(*playerMoney->text, text_keys::kMenuMoney, {std::to_string(money)});
}

void MenuController::frame() {
    taps_.gate(canTap);
    // The back key on the main menu asks to quit, as the Quit button does; not once the menu has
    // set off.
    if (input().back(platform::Input::BackOn::Release) && !taps_.leaving()) startSequence(quit({}));
}

platform::Sequence MenuController::animateButton(platform::ObjectRef _btn) {
    // The pulse clears canTap when it starts and sets it again when it ends; with an empty button
    // it returns at once and leaves the flag alone.
    return taps_.animateButton(_btn, buttonAnimationSpeed, &canTap);
}

void MenuController::playSfx(const platform::SoundClip& _clip) {
    MenuTaps::playSfx(gameObject(), _clip);
}

platform::Sequence MenuController::playFreeplay(platform::ObjectRef button) {
    return startGame(button, keys::kModeFreeplay, scenes::kGame);
}

platform::Sequence MenuController::openCareer(platform::ObjectRef button) {
    return startGame(button, keys::kModeCareer, scenes::kCareerMap);
}

platform::Sequence MenuController::openShop(platform::ObjectRef button) {
    return openScreen(button, scenes::kShop);
}

platform::Sequence MenuController::openCoinPacks(platform::ObjectRef button) {
    return openScreen(button, scenes::kCoinPacks);
}

// Neither mode nor scene is copied into the sequence, and scene is read after the wait, so both
// must refer to storage that outlives it, as constants do.
platform::Sequence MenuController::startGame(platform::ObjectRef button, std::string_view mode,
                                             const char* scene) {
    // Leaving comes first because the pulse gives canTap back early: at speed 9 it takes about 2/9
    // of a second, while the scene changes after 1.0. Only the leaving mark keeps the gate shut
    // for the rest.
    taps_.leave();
    playSfx(tapSfx);
    // The mode is handed over before the wait, so it is already in place when the next scene
    // loads.
    NextGame::handOver(prefs(), log(), {{std::string(keys::kGameMode), std::string(mode)}});
    startSequence(animateButton(button));
    AdvertisingSystem::ADShowPop();
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(scene);
}

platform::Sequence MenuController::openScreen(platform::ObjectRef button, const char* scene) {
    taps_.leave();
    playSfx(tapSfx);
    startSequence(animateButton(button));
    // This screen's MenuTaps is built without popOnEveryHit, so the operation asks for the pop-up
    // itself.
    AdvertisingSystem::ADShowPop();
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(scene);
}

// The host asks the player; the menu stays as it is either way.
platform::Sequence MenuController::quit(platform::ObjectRef) {
    AdvertisingSystem::ADShowQuit();
    co_return;
}

// Leaves without click, pulse or pop-up, but after the same wait as the other screens.
platform::Sequence MenuController::openSettings(platform::ObjectRef) {
    taps_.leave();
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(scenes::kSetting);
}

}  // namespace bunstack
