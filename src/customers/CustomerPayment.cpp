#include "customers/CustomerPayment.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "game/PrefsKeys.h"
#include "platform/PrefsStore.h"
#include "platform/Saturating.h"

namespace bunstack {

namespace {

struct Tip {
    int shopItem;
    int amount;
};
constexpr Tip kTips[] = {{1, 2}, {2, 5}, {3, 8}};

}  // namespace

int CustomerPayment::speedBonus(float patience, float secondsSinceCreation) {
    const double left = static_cast<double>(patience) - static_cast<double>(secondsSinceCreation);
    if (std::isnan(left)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (left >= kMax) return std::numeric_limits<int>::max();
    if (left <= kMin) return std::numeric_limits<int>::min();
    // The default rounding mode sends halves to the even neighbour.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(left);
    std::fesetround(saved);
    return platform::clampToInt(static_cast<long long>(rounded));
}

int CustomerPayment::tips(const platform::PrefsStore& prefs) {
    int sum = 0;
    for (const Tip& tip : kTips) {
        if (prefs.getInt(prefs_keys::shopItemKey(tip.shopItem)) == 1) {
            sum = platform::saturatingAdd(sum, tip.amount);
        }
    }
    return sum;
}

int CustomerPayment::total(int price, int tips, int bonus) {
    return platform::saturatingAdd(platform::saturatingAdd(price, tips), bonus);
}

}  // namespace bunstack
