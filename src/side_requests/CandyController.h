#pragma once

#include "platform/Behaviour.h"
#include "platform/FieldTable.h"

namespace bunstack {

// The candy counter. For now it holds only the carry flag of candy, which the customers read; the
// counter itself comes later.
class CandyController : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<CandyController>& t);

    // A candy is being carried.
    inline static bool canDeliverCandy = false;
};

}  // namespace bunstack
