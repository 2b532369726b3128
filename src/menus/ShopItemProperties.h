#pragma once

#include "platform/Behaviour.h"

namespace bunstack {

// One upgrade for sale in the shop: its number, its price and the tag that shows the price.
class ShopItemProperties : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ShopItemProperties>& t);

    int itemIndex = 0;
    int itemPrice = 0;
    platform::ObjectRef priceTag;

    void create() override;
};

}  // namespace bunstack
