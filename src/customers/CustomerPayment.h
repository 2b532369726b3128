#pragma once

#include <vector>

#include "platform/ObjectRef.h"

namespace platform {
class PrefsStore;
}

namespace bunstack {

// What a served customer pays: the product's price, the tips of the shop upgrades owned and a
// bonus for the seconds of patience left. Every sum stops at the ends of the int range.
class CustomerPayment {
public:
    // Patience left, to the nearest whole second; halves go to the even one (17.5 -> 18,
    // 16.5 -> 16). Negative once the customer has waited longer than its patience.
    static int speedBonus(float patience, float secondsSinceCreation);
    // At the relaxed pace the bonus is counted on the normal patience, so a longer wait earns no
    // more, and it never takes from the price: a slow serve still pays in full.
    static int relaxedSpeedBonus(float normalPatience, float secondsSinceCreation);
    // The tips of the upgrades (ShopUpgrade templates) owned now, read from the store each time.
    static int tips(const platform::PrefsStore& prefs,
                    const std::vector<platform::ObjectRef>& upgrades);
    static int total(int price, int tips, int bonus);
};

}  // namespace bunstack
