#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {
class PrefsStore;
class Random;
}  // namespace platform

namespace bunstack {

// What a new customer orders, drawn in a fixed order so that a seeded game repeats: its name
// number, the product (unless its look presets one), a drink sometimes, and now and then only a
// drink.
class OrderDraw {
public:
    using Warn = std::function<void(const std::string&)>;

    static int nameNumber(platform::Random& random);
    // An index of the menu of `menuSize` products: from the level's list in a career game, else
    // from the whole menu. `warn` hears why a level's list could not be used.
    static int product(platform::Random& random, const platform::PrefsStore& store,
                       std::size_t menuSize, const Warn& warn);
    // The drink wanted (an index of `sideRequests`, -1 for none) and whether it is all that is
    // wanted. Both draws are made even when there are no drinks to ask for.
    static void sideRequest(platform::Random& random, int sideRequests, int& side, bool& drinkOnly);
};

}  // namespace bunstack
