#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

class ShopUpgrade;

// One card of the shop: the upgrade it sells (a ShopUpgrade template, which holds its number,
// price and tip) and the texts that show the price and the tip.
class ShopItemProperties : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ShopItemProperties>& t);

    platform::ObjectRef upgrade;
    platform::ObjectRef priceTag;
    platform::ObjectRef tipTag;

    void create() override;
    // What the card sells; none only where the data was never checked.
    const ShopUpgrade* forSale() const;
    // The price, or that it is owned (also when another game bought it since the card showed).
    void showPrice();
};

}  // namespace bunstack
