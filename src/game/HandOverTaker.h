#pragma once

#include <vector>

#include "game/HandOver.h"
#include "platform/Behaviour.h"

namespace bunstack {

// What a carried thing is handed to (a customer): whether it is within reach of the thing now,
// and what it does with each kind. The plate, the drinks and the candy hand over through this,
// so they need not know who takes what they carry.
class HandOverTaker : public platform::Behaviour {
public:
    // Within reach of the thing held, as last measured.
    virtual bool withinReachOf(HandOver::Item item) const = 0;
    // The plate's stack of ingredient IDs, bottom first.
    virtual void receiveOrder(const std::vector<int>& _getOrder) = 0;
    // A drink, by its side-request ID (from 1).
    virtual void receiveSideRequest(int _ID) = 0;
    virtual void receiveCandy() = 0;
};

}  // namespace bunstack
