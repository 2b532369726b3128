#pragma once

#include "platform/Behaviour.h"
#include "platform/FieldTable.h"

namespace bunstack {

// An ingredient dispenser on the kitchen counter. For now it holds only the hand flag that the
// whole game scene shares; the dispenser itself comes with the kitchen.
class IngredientsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<IngredientsController>& t);

    // An item is in the player's hand: nothing else may be created or picked up meanwhile.
    inline static bool itemIsInHand = false;
};

}  // namespace bunstack
