#pragma once

#include "platform/Behaviour.h"
#include "platform/FieldTable.h"

namespace bunstack {

// A side-request dispenser. For now it holds only the carry flag of side requests, which the
// customers read; the dispenser itself comes later.
class SideRequestsController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<SideRequestsController>& t);

    // A deliverable side request is being carried.
    inline static bool canDeliverSideRequest = false;
};

}  // namespace bunstack
