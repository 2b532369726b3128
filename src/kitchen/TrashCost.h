#pragma once

#include "platform/ObjectRef.h"

namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform

namespace bunstack {

// What throwing something into the bin costs: the trash loss comes off the money made and floats
// up in front of the bin as "- $15". The plate and a burnt ingredient both pay it this way.
class TrashCost {
public:
    static void charge(const platform::Behaviour& thrower, const platform::ObjectRef& moneyText,
                       const platform::GameObject& bin);
};

}  // namespace bunstack
