/*
 * Runs the coin-pack screen, where money is added to the stored balance by a card or by a call
 * from the host. Every addition goes through grant(), which writes the store and copies the new
 * balance into availableMoney but does not touch the label. The label is written only in create(),
 * so reload() is how a new amount comes to show. Taps arrive through taps_, as on the main menu,
 * and only back() marks the screen as leaving.
 */
#include "menus/MoneyController.h"

#include <string>

#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "game/TextKeys.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;

namespace {
constexpr double kPackSeconds = 1.5;
constexpr double kLeaveSeconds = 1.0;
// What each way of getting money grants.
constexpr int kSmallPack = 250;
constexpr int kBigPack = 1500;
// Used in three places that must agree: packGrant() for coinPack-2, the amount named to the host
// in watchAdvert(), and the amount Call_Back300() adds.
constexpr int kAdvertReward = 300;
constexpr int kHostGrant = 400;
}  // namespace

// The hostCallable strings are the names the host calls by, so renaming one here cuts off the
// host's payment unless the host changes too.
void MoneyController::describe(platform::TypeBuilder<MoneyController>& t) {
    t.name("MoneyController")
        .field("buttonAnimationSpeed", &MoneyController::buttonAnimationSpeed)
        .field("canTap", &MoneyController::canTap)
        .required("coinsCheckout", &MoneyController::coinsCheckout)
        .required("tapSfx", &MoneyController::tapSfx)
        .required("playerMoney", &MoneyController::playerMoney)
        .field("availableMoney", &MoneyController::availableMoney)
        .buttons("buttons", &MoneyController::buttons)
        .buttonOperation("takeSmallPack", &MoneyController::takeSmallPack)
        .buttonOperation("takeBigPack", &MoneyController::takeBigPack)
        .buttonOperation("watchAdvert", &MoneyController::watchAdvert)
        .buttonOperation("back", &MoneyController::back)
        .hostCallable("CoinsCallBack", &MoneyController::CoinsCallBack)
        .hostCallable("Call_Back300", &MoneyController::Call_Back300)
        .check([](const MoneyController& m) -> std::optional<platform::FieldProblem> {
            if (!m.playerMoney || !m.playerMoney->text)
                return platform::FieldProblem{"playerMoney", "needs an object with a text"};
            return m.buttons.check("buttons", m.gameObject());
        });
}

// With popOnEveryHit set, MenuTaps asks for the pop-up before it runs the chosen operation, so the
// operations below do not ask for one.
MoneyController::MoneyController()
    : taps_(*this, buttons, {.logHitName = true, .popOnEveryHit = true}) {}

// Matches the whole name exactly and grants nothing itself. A tap pays by the operation bound to
// the card, so names, bindings and these amounts have to change together.
std::optional<int> MoneyController::packGrant(std::string_view cardName) {
    if (cardName == "coinPack-1") return kSmallPack;
    if (cardName == "coinPack-2") return kAdvertReward;
    if (cardName == "coinPack-3") return kBigPack;
    return std::nullopt;
}

void MoneyController::create() {
    availableMoney = prefs().getInt(keys::kPlayerMoney);
    if (playerMoney && playerMoney->text)
        texts().show(*playerMoney->text, text_keys::kScreenMoney, {std::to_string(availableMoney)});
}

void MoneyController::frame() {
    taps_.gate(canTap);
}

// Saved at once, before any wait or reload.
void MoneyController::grant(int amount) {
    // An increment of what is stored now: a game beside this one may have changed it.
    availableMoney = prefs().addInt(keys::kPlayerMoney, amount);
}

platform::Sequence MoneyController::takeSmallPack(platform::ObjectRef card) {
    return takePack(card, kSmallPack);
}

platform::Sequence MoneyController::takeBigPack(platform::ObjectRef card) {
    return takePack(card, kBigPack);
}

// With 1000 stored, the small pack makes the store 1250 at once, while the label still reads 1000
// until the reload 1.5 seconds later runs create() again.
platform::Sequence MoneyController::takePack(platform::ObjectRef card, int amount) {
    startSequence(animateButton(card));
    grant(amount);
    playSfx(coinsCheckout);
    co_await platform::waitSeconds(kPackSeconds);
    reload();
}

// The money comes when the host calls Call_Back300 after the advert.
platform::Sequence MoneyController::watchAdvert(platform::ObjectRef card) {
    // No grant and no checkout sound here: both belong to the callback. The reload after the wait
    // shows the reward only if the host has called by then.
    startSequence(animateButton(card));
    AdvertisingSystem::ADShowAward(std::to_string(kAdvertReward));
    co_await platform::waitSeconds(kPackSeconds);
    reload();
}

platform::Sequence MoneyController::back(platform::ObjectRef button) {
    // Keeps the gate shut through the whole wait, even after the pulse has set canTap again.
    taps_.leave();
    playSfx(tapSfx);
    startSequence(animateButton(button));
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(scene_names::kMenu);
}

// Adds 400, an amount no card carries, and reloads without a wait, so the new balance shows as
// soon as the scene is back.
void MoneyController::CoinsCallBack() {
    grant(kHostGrant);
    playSfx(coinsCheckout);
    reload();
}

// The screen keeps the old amount until it is next loaded.
void MoneyController::Call_Back300() {
    grant(kAdvertReward);
    playSfx(coinsCheckout);
}

// Takes the name from the engine, so the screen comes back under whatever scene name it was
// loaded.
void MoneyController::reload() {
    loadScene(engine().activeSceneName());
}

platform::Sequence MoneyController::animateButton(platform::ObjectRef _btn) {
    return taps_.animateButton(_btn, buttonAnimationSpeed, &canTap);
}

void MoneyController::playSfx(const platform::SoundClip& _clip) {
    MenuTaps::playSfx(gameObject(), _clip);
}

}  // namespace bunstack
