#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/BehaviourType.h"

namespace bunstack {

// What a product is: its price and its recipe. Sits on each product template; customers read it
// when they draw their order and when they pay.
class ProductManager : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<ProductManager>& t);

    int price = 100;
    int totalIngredients = 0;
    // Ingredient IDs in stacking order, bottom first.
    std::vector<int> ingredientsIDs;
};

}  // namespace bunstack
