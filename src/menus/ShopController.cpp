#include "menus/ShopController.h"

#include "game/PrefsKeys.h"
#include "game/SceneNames.h"
#include "game/ShopUpgrade.h"
#include "game/TextKeys.h"
#include "menus/ShopItemProperties.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace keys = prefs_keys;

namespace {
// Long enough for the click and the pulse to be seen before the screen changes.
constexpr double kLeaveSeconds = 1.0;
const platform::Color kBoughtColour{0.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

void ShopController::describe(platform::TypeBuilder<ShopController>& t) {
    t.name("ShopController")
        .field("buttonAnimationSpeed", &ShopController::buttonAnimationSpeed)
        .field("canTap", &ShopController::canTap)
        .required("coinsCheckout", &ShopController::coinsCheckout)
        .required("tapSfx", &ShopController::tapSfx)
        .required("playerMoney", &ShopController::playerMoney)
        .field("availableMoney", &ShopController::availableMoney)
        .required("totalItemsForSale", &ShopController::totalItemsForSale)
        .required("NoMoney", &ShopController::NoMoney)
        .field("StartCount", &ShopController::StartCount)
        .field("timer", &ShopController::timer)
        .field("CountNum", &ShopController::CountNum)
        .field("saveName", &ShopController::saveName)
        .buttons("buttons", &ShopController::buttons)
        .buttonOperation("tapItem", &ShopController::tapItem)
        .buttonOperation("back", &ShopController::back)
        .check([](const ShopController& s) -> std::optional<platform::FieldProblem> {
            if (!s.playerMoney || !s.playerMoney->text)
                return platform::FieldProblem{"playerMoney", "needs an object with a text"};
            if (!s.NoMoney) return platform::FieldProblem{"NoMoney", "not set"};
            for (std::size_t i = 0; i < s.totalItemsForSale.size(); ++i) {
                const platform::ObjectRef& item = s.totalItemsForSale[i];
                if (!item || !item->getBehaviour<ShopItemProperties>() || !item->renderer ||
                    !item->collider) {
                    return platform::FieldProblem{"totalItemsForSale",
                                                  "entry " + std::to_string(i) +
                                                      " needs an object with a ShopItemProperties, "
                                                      "a renderer and a collider"};
                }
            }
            return s.buttons.check("buttons", s.gameObject());
        });
}

// The member buttons is declared before taps_, so it is already built when it is passed here; keep
// that order.
ShopController::ShopController()
    : taps_(*this, buttons, {.logHitName = false, .popOnEveryHit = true}) {}

void ShopController::create() {
    availableMoney = prefs().getInt(keys::kPlayerMoney);
    if (playerMoney && playerMoney->text)
        texts().show(*playerMoney->text, text_keys::kScreenMoney, {std::to_string(availableMoney)});
    markBoughtItems();
}

// Bought items turn green and let taps pass through them.
void ShopController::markBoughtItems() {
    for (const platform::ObjectRef& item : totalItemsForSale) {
        auto* card = item ? item->getBehaviour<ShopItemProperties>() : nullptr;
        const ShopUpgrade* upgrade = card ? card->forSale() : nullptr;
        if (!upgrade || !upgrade->ownedIn(prefs())) continue;
        card->showPrice();
        if (item->renderer) item->renderer->material.color = kBoughtColour;
        if (item->collider) item->collider->enabled = false;
    }
}

void ShopController::frame() {
    // The same flag goes to animateButton by address, so the pulse and the gate work on one value.
    taps_.gate(canTap);
    if (StartCount) countDownNotice();
}

void ShopController::countDownNotice() {
    timer += time().deltaTime();
    // With CountNum at 2 and frames of 0.5 seconds, the notice goes on the fourth frame, when
    // timer reaches 2.0.
    if (timer < static_cast<float>(CountNum)) return;
    log().write("123");
    StartCount = false;
    if (NoMoney) NoMoney->setActive(false);
    timer = 0.0f;
}

platform::Sequence ShopController::tapItem(platform::ObjectRef item) {
    const auto* card = item ? item->getBehaviour<ShopItemProperties>() : nullptr;
    const ShopUpgrade* upgrade = card ? card->forSale() : nullptr;
    if (!upgrade) co_return;
    const platform::PendingChange purchase = buy(*upgrade);
    if (purchase.pending()) {
        // The store decides when the other windows let it; no second tap meanwhile.
        canTap = false;
        while (purchase.pending())
            co_await platform::waitFrame();
        canTap = true;
    }
    availableMoney = prefs().getInt(keys::kPlayerMoney);
    switch (purchase.outcome()) {
        case platform::PendingChange::Outcome::made:
            break;
        case platform::PendingChange::Outcome::refused:
            // Short of money, or another game has bought it meanwhile: then it shows as owned,
            // and the notice says so rather than that the money is short.
            markBoughtItems();
            showNotice(upgrade->ownedIn(prefs()));
            co_return;
        default:
            // Not saved, so not bought: the money stays, and the store has said why.
            co_return;
    }
    startSequence(animateButton(item));
    playSfx(coinsCheckout);
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(engine().activeSceneName());
}

// The money and the upgrade are one purchase: both are saved, or neither. The store decides on
// what it holds now, since another game on it may have spent, granted or bought since the shop
// opened.
platform::PendingChange ShopController::buy(const ShopUpgrade& item) {
    saveName = keys::shopItemKey(item.itemIndex);
    const int index = item.itemIndex;
    const int price = item.itemPrice;
    return prefs().change([index, price](platform::PrefsStore& store) {
        return ShopUpgrade::sell(store, index, price);
    });
}

void ShopController::showNotice(bool owned) {
    if (NoMoney) NoMoney->setActive(true);
    if (platform::TextMesh* says = noticeText(); says && (owned || !moneyNoticeKey_.empty())) {
        if (moneyNoticeKey_.empty()) moneyNoticeKey_ = says->key;
        texts().show(*says, owned ? text_keys::kOwned : std::string_view(moneyNoticeKey_));
    }
    timer = 0.0f;
    StartCount = true;
}

// The notice's own text, or the first one of its parts.
platform::TextMesh* ShopController::noticeText() const {
    platform::GameObject* notice = NoMoney.get();
    if (!notice) return nullptr;
    if (notice->text) return &*notice->text;
    for (platform::GameObject* part : notice->children()) {
        if (part && part->text) return &*part->text;
    }
    return nullptr;
}

platform::Sequence ShopController::back(platform::ObjectRef button) {
    // Called before the wait, since this scene stays up for another second.
    taps_.leave();
    playSfx(tapSfx);
    startSequence(animateButton(button));
    co_await platform::waitSeconds(kLeaveSeconds);
    loadScene(scene_names::kMenu);
}

// Only makes the sequence; it has to be handed to startSequence to run.
platform::Sequence ShopController::animateButton(platform::ObjectRef _btn) {
    return taps_.animateButton(_btn, buttonAnimationSpeed, &canTap);
}

void ShopController::playSfx(const platform::SoundClip& _clip) {
    MenuTaps::playSfx(gameObject(), _clip);
}

}  // namespace bunstack
