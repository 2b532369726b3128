#include "customers/OrderDraw.h"

#include "game/NextGame.h"
#include "game/PrefsKeys.h"
#include "platform/Random.h"

namespace bunstack {

namespace keys = prefs_keys;

namespace {

constexpr int kFirstNameNumber = 100;
constexpr int kNameNumbersEnd = 10000;
// A customer asks for a side request when its first draw is above this, and only for a drink
// when its second draw is above the other.
constexpr float kSideRequestDraw = 0.3f;
constexpr float kDrinkOnlyDraw = 0.75f;

// -1 when the level's products cannot be used; the customer then orders from its own menu.
int careerProduct(platform::Random& random, const platform::PrefsStore& store, std::size_t menuSize,
                  const OrderDraw::Warn& warn) {
    const int count = NextGame::getInt(store, keys::kAvailableProducts);
    if (count <= 0) {
        warn("the level lists no products (" + std::string(keys::kAvailableProducts) + " is " +
             std::to_string(count) + "); ordering from the whole menu");
        return -1;
    }
    const int number = NextGame::getInt(store, keys::careerProductKey(random.range(0, count)));
    if (number < 1 || static_cast<std::size_t>(number) > menuSize) {
        warn("product number " + std::to_string(number) +
             " of the level is not on the menu; ordering from the whole menu");
        return -1;
    }
    return number - 1;
}

}  // namespace

int OrderDraw::nameNumber(platform::Random& random) {
    return random.range(kFirstNameNumber, kNameNumbersEnd);
}

int OrderDraw::product(platform::Random& random, const platform::PrefsStore& store,
                       std::size_t menuSize, const Warn& warn) {
    const bool career = NextGame::getString(store, keys::kGameMode) == keys::kModeCareer;
    if (career) {
        const int index = careerProduct(random, store, menuSize, warn);
        if (index >= 0) return index;
    }
    return random.range(0, static_cast<int>(menuSize));
}

void OrderDraw::sideRequest(platform::Random& random, int sideRequests, int& side,
                            bool& drinkOnly) {
    if (random.range(0.0f, 1.0f) > kSideRequestDraw && sideRequests > 0) {
        side = random.range(0, sideRequests);
    }
    if (random.range(0.0f, 1.0f) > kDrinkOnlyDraw && sideRequests > 0) {
        drinkOnly = true;
        side = random.range(0, sideRequests);
    }
}

}  // namespace bunstack
