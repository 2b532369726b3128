/*
 * Works out what a customer pays: a bonus from the patience left, tips from the upgrades owned,
 * and a total of both with the price. The relaxed bonus is the plain one with negative results cut
 * to zero. No state is kept between calls.
 */
#include "customers/CustomerPayment.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "game/ShopUpgrade.h"
#include "platform/PrefsStore.h"
#include "platform/Saturating.h"

namespace bunstack {

int CustomerPayment::speedBonus(float patience, float secondsSinceCreation) {
    const double left = static_cast<double>(patience) - static_cast<double>(secondsSinceCreation);
    // NaN fails both limit checks below and would reach the integer cast, whose result is then
    // undefined.
    if (std::isnan(left)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (left >= kMax) return std::numeric_limits<int>::max();
    if (left <= kMin) return std::numeric_limits<int>::min();
    // The default rounding mode sends halves to the even neighbour.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(left);
    // The rounding mode outlives this call, so the caller's own is put back.
    std::fesetround(saved);
    return platform::clampToInt(static_cast<long long>(rounded));
}

int CustomerPayment::relaxedSpeedBonus(float normalPatience, float secondsSinceCreation) {
    const int bonus = speedBonus(normalPatience, secondsSinceCreation);
    // A patience of 30 after 42 seconds gives -12, which becomes 0 here.
    return bonus > 0 ? bonus : 0;
}

int CustomerPayment::tips(const platform::PrefsStore& prefs,
                          const std::vector<platform::ObjectRef>& upgrades) {
    int sum = 0;
    for (const platform::ObjectRef& upgrade : upgrades) {
        const ShopUpgrade* u = ShopUpgrade::of(upgrade);
        // An entry without a ShopUpgrade is skipped.
        if (u && u->ownedIn(prefs)) sum = platform::saturatingAdd(sum, u->tip);
    }
    return sum;
}

int CustomerPayment::total(int price, int tips, int bonus) {
    return platform::saturatingAdd(platform::saturatingAdd(price, tips), bonus);
}

}  // namespace bunstack
