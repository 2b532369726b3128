/*
 * Runs a counter that hands out candies and sells more. Each frame turns a press into a new
 * carried candy or a purchase, then brings the count, the button and the icon up to date with the
 * stock. Picking up a candy raises flags in HandOverState, shared with the rest of the game, and
 * starts a short wait before the next can be made. The stock is static and falls only in
 * candyGiven, not at the pick-up.
 */
#include "side_requests/CandyController.h"

#include <cstdint>
#include <optional>
#include <string>

#include "effects/TextMeshController.h"
#include "game/HandOverState.h"
#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "game/SceneTags.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Saturating.h"
#include "side_requests/CandyMover.h"

namespace bunstack {

using platform::FieldProblem;
using platform::GameObject;

namespace {

constexpr int kStartingStock = 5;
constexpr const char* kJarTag = scene_tags::kCandy;
constexpr const char* kBuyTag = scene_tags::kBuyMoreCandy;
constexpr const char* kCarriedTag = scene_tags::kDeliveryCandy;
constexpr const char* kCarriedName = "DeliveryCandy";
// A candy appears in front of the counter, flipped round to face the room, flat.
const platform::Vec3 kInFrontOfCounter{0.0f, 0.0f, -1.0f};
const platform::Vec3 kCandyTurn{180.0f, 180.0f, 0.0f};
const platform::Vec3 kCandyScale{1.3f, 1.3f, 0.001f};
// The price paid floats up by the jar, on its side toward the room, in front of the counter.
const platform::Vec3 kPriceByTheJar{-1.5f, 0.3f, -0.8f};
// Opacity of the counter's icon with stock left and with none.
constexpr float kIconLeft = 1.0f;
constexpr float kIconEmpty = 0.5f;

// A negative price would make the purchase price negative, which canAfford would let through once
// 100 had been made. Zero is allowed.
std::optional<FieldProblem> priceIsNotNegative(const CandyController& c) {
    if (c.candyPrice < 0) {
        return FieldProblem{"candyPrice", std::to_string(c.candyPrice) + " is below 0"};
    }
    return std::nullopt;
}

// Looks past the references to the parts the code uses on them, and reports the first one lacking.
// A candy without a CandyMover or a price without a TextMeshController is refused here, as the
// code below would merely skip the missing part.
std::optional<FieldProblem> partsAreThere(const CandyController& c) {
    const GameObject* candy = c.candyGO.get();
    if (!candy || !candy->getBehaviour<CandyMover>()) {
        return FieldProblem{"candyGO", "must name a candy template with a CandyMover"};
    }
    const GameObject* icon = c.ingameCandyIcon.get();
    if (!icon || !icon->renderer) {
        return FieldProblem{"ingameCandyIcon", "must name an object with a renderer"};
    }
    const GameObject* text = c.availableCandyText.get();
    if (!text || !text->text) {
        return FieldProblem{"availableCandyText", "must name an object with a text"};
    }
    if (!c.buyMoreCandyBtn.get()) return FieldProblem{"buyMoreCandyBtn", "must name an object"};
    const GameObject* price = c.moneyText.get();
    if (!price || !price->getBehaviour<TextMeshController>()) {
        return FieldProblem{"moneyText", "must name a template with a TextMeshController"};
    }
    return std::nullopt;
}

}  // namespace

void CandyController::describe(platform::TypeBuilder<CandyController>& t) {
    using C = CandyController;
    t.name("CandyController")
        .field("candyPrice", &C::candyPrice)
        .required("candyGO", &C::candyGO)
        .required("ingameCandyIcon", &C::ingameCandyIcon)
        .required("availableCandyText", &C::availableCandyText)
        .required("buyMoreCandyBtn", &C::buyMoreCandyBtn)
        .required("moneyText", &C::moneyText)
        .field("delayTime", &C::delayTime)
        .field("canCreate", &C::canCreate)
        .field("canBuyCandy", &C::canBuyCandy)
        .required("itemPick", &C::itemPick)
        .required("checkout", &C::checkout)
        .check(priceIsNotNegative)
        .check(partsAreThere);
}

void CandyController::create() {
    // Writes through to HandOverState, since canDeliverCandy is a reference to the flag there.
    canDeliverCandy = false;
    canCreate = true;
    canBuyCandy = false;
    availableCandy = kStartingStock;
}

void CandyController::firstFrame() {
    if (!MainGameController::canUseCandy) gameObject().setActive(false);
}

void CandyController::frame() {
    // Presses come first so that a purchase shows in the count the same frame. Bought at stock 0,
    // the text reads x5 at once, while the button is still set active from the old canBuyCandy and
    // goes on the next frame.
    managePlayerDrag();
    updateAvailableCandies();
    // After the button: it follows the stock one frame late.
    showAvailability();
}

void CandyController::managePlayerDrag() {
    const GameObject* hit = PointerInput::pressed(engine());
    if (!hit) return;
    // The hand flag is shared, so whatever else raises it blocks the jar too.
    if (hit->tag == kJarTag && !HandOverState::itemIsInHand && availableCandy >= 1) {
        createCandy();
    }
    if (hit->tag == kBuyTag && canAfford()) buyCandy();
}

// With the default price of 20 this is 5 * 20 = 100. The product is held within int, but canAfford
// has by then compared the full product with an int total, so a purchase that gets through is
// charged the exact price.
int CandyController::purchasePrice() const {
    return platform::saturatingMul(kCandiesPerPurchase, candyPrice);
}

// Only once 100 has been made in this game, and never more than has been made: the full price
// is tested, even one too large for the money counter.
bool CandyController::canAfford() const {
    // Widened before multiplying: a candyPrice of 500000000 gives 2500000000, above the largest
    // int, so no total can reach it. A cheap candy still needs 100 made: at price 10 the purchase
    // costs 50, but 60 made is not enough.
    const std::int64_t price = std::int64_t{kCandiesPerPurchase} * candyPrice;
    const int made = MainGameController::totalMoneyMade;
    return made >= kMoneyMadeBeforeBuying && made >= price;
}

// Does not test the money itself; call it only after canAfford.
void CandyController::buyCandy() {
    const int price = purchasePrice();
    log().write("Bought 5 candy!");
    availableCandy = platform::saturatingAdd(availableCandy, kCandiesPerPurchase);
    MainGameController::spendMoney(price);
    playSfx(checkout);
    GameObject* paid = instantiate(moneyText, gameObject().position() + kPriceByTheJar, {});
    // The stock and money have already changed, so without a label the purchase still stands.
    if (!paid) return;
    if (auto* text = paid->getBehaviour<TextMeshController>()) {
        text->myText = "-$" + std::to_string(price);
    }
}

void CandyController::updateAvailableCandies() {
    if (GameObject* text = availableCandyText.get(); text && text->text) {
        std::string shown = "x";
        shown += std::to_string(availableCandy);
        text->text->text = std::move(shown);
    }
    if (GameObject* button = buyMoreCandyBtn.get()) button->setActive(canBuyCandy);
}

// Less than one counts as empty: at 0 the icon fades to half and canBuyCandy turns true, for
// updateAvailableCandies to show the button on its next run.
void CandyController::showAvailability() {
    GameObject* icon = ingameCandyIcon.get();
    if (icon && icon->renderer) {
        icon->renderer->material.color.a = availableCandy >= 1 ? kIconLeft : kIconEmpty;
    }
    canBuyCandy = availableCandy < 1;
}

void CandyController::createCandy() {
    if (!canCreate || MainGameController::gameIsFinished) return;
    GameObject* candy =
        instantiate(candyGO, gameObject().position() + kInFrontOfCounter, kCandyTurn);
    // Leaves before any flag changes, so a failed copy keeps the counter ready for another press.
    if (!candy) return;
    candy->name = kCarriedName;
    candy->tag = kCarriedTag;
    canDeliverCandy = true;
    if (candy->collider) candy->collider->enabled = false;
    candy->localScale = kCandyScale;
    playSfx(itemPick);
    // Closed until reactivate opens it again, so letting the candy go at once does not allow
    // another before delayTime is over.
    canCreate = false;
    HandOverState::itemIsInHand = true;
    startSequence(reactivate());
}

// Static, so the giver needs no reference to the counter. A candy picked up but never given costs
// no stock.
void CandyController::candyGiven() {
    availableCandy = platform::saturatingSub(availableCandy, 1);
}

platform::Sequence CandyController::reactivate() {
    // The sequence gives control back here, and the game goes on while it waits, 0.25 seconds by
    // default.
    co_await platform::waitSeconds(delayTime);
    canCreate = true;
}

void CandyController::playSfx(const platform::SoundClip& clip) {
    // An object without a sound source stays silent.
    if (auto& source = gameObject().sound) source->playUnlessPlaying(clip);
}

}  // namespace bunstack
