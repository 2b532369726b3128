#pragma once

#include "platform/Behaviour.h"
#include "platform/FieldTable.h"

namespace bunstack {

// The serving plate. For now it holds only its carry flag, which the customers read; the plate
// itself comes with the kitchen.
class PlateController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<PlateController>& t);

    // The plate may be handed over: customers measure their distance to it while this is up.
    inline static bool canDeliverOrder = false;
};

}  // namespace bunstack
