/*
 * Decides whether a customer's payment is due and earned, reckons its parts and shows the result.
 * isDue and earned work purely on the values passed in, while reckon reads the current pace, the
 * upgrades and the store. The Payment it returns is what show displays. Nothing here records that
 * a customer has paid, so the caller must keep that flag for isDue.
 */
#include "customers/CustomerSettlement.h"

#include <string>

#include "customers/CustomerPayment.h"
#include "customers/ProductManager.h"
#include "effects/TextMeshController.h"
#include "game/MainGameController.h"
#include "game/TextKeys.h"
#include "host_bridge/AdvertisingSystem.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace bunstack {

using platform::GameObject;
using platform::Vec3;

namespace {

// The money floats up in front of the customer, from above its head (where its bubble was)
// rather than over its face.
const Vec3 kMoneyTextOffset{0.0f, 1.4f, -0.8f};

}  // namespace

bool CustomerSettlement::isDue(bool mainOrderIn, bool sideRequestIn, bool hasPaid) {
    return sideRequestIn && mainOrderIn && !hasPaid;
}

bool CustomerSettlement::earned(bool wantsADrink, bool partWasWrong, long wholeOrderFrame,
                                long patienceEndFrame) {
    if (!wantsADrink) return true;
    if (partWasWrong) return false;
    // A negative end frame means the patience has not run out. If it ends in frame 500, an order
    // completed in frame 500 earns and one in 501 does not. A wholeOrderFrame still at -1 would
    // pass as well, so the answer counts only once the order is in.
    return patienceEndFrame < 0 || wholeOrderFrame <= patienceEndFrame;
}

CustomerSettlement::Payment CustomerSettlement::reckon(const ProductManager* recipe,
                                                       const MainGameController* game,
                                                       const platform::PrefsStore& prefs,
                                                       float patience, float normalPatience,
                                                       float waited) {
    Payment paid;
    paid.price = recipe ? recipe->price : 0;
    paid.tips = game ? CustomerPayment::tips(prefs, game->shopUpgrades) : 0;
    // With a normal patience of 30 and a wait of 40 seconds, the relaxed bonus is 0. At the other
    // pace a patience of 30 gives -10, which lowers the total.
    paid.bonus = MainGameController::relaxedPace
                     ? CustomerPayment::relaxedSpeedBonus(normalPatience, waited)
                     : CustomerPayment::speedBonus(patience, waited);
    paid.total = CustomerPayment::total(paid.price, paid.tips, paid.bonus);
    return paid;
}

void CustomerSettlement::hideBubble(GameObject* bubble) {
    if (bubble) bubble->setActive(false);
}

void CustomerSettlement::show(const platform::Behaviour& customer,
                              const platform::ObjectRef& moneyText, const Payment& paid) {
    // Without a template there is no floating text, but the host call and the log line below still
    // happen.
    GameObject* text = moneyText.get()
                           ? customer.instantiate(
                                 moneyText, customer.gameObject().position() + kMoneyTextOffset, {})
                           : nullptr;
    AdvertisingSystem::ADShowPop();
    const std::string amount = std::to_string(paid.total);
    customer.log().write("FinalMoney: " + amount);
    // A copy without a TextMeshController keeps its own text.
    if (auto* floating = text ? text->getBehaviour<TextMeshController>() : nullptr) {
        floating->myText = "$" + amount;
        floating->showBreakdown(
            text_keys::kPaymentParts,
            {std::to_string(paid.price), std::to_string(paid.tips), std::to_string(paid.bonus)});
    }
}

}  // namespace bunstack
