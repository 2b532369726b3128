/*
 * Holds the rules for giving a carried thing to a customer: how near each kind must be, which
 * distances count, and who gets it. The takers keep their own last measurement, and receiver only
 * asks for it, so they must have measured before the thing is let go.
 */
#include "game/HandOver.h"

#include "game/HandOverTaker.h"
#include "game/ReachCue.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

constexpr float kPlateReach = 1.0f;
constexpr float kSideRequestReach = 2.0f;
constexpr float kCandyReach = 2.0f;

// The first behaviour of the object that takes what is handed over.
HandOverTaker* takerOn(const platform::GameObject& object) {
    for (const auto& behaviour : object.behaviours()) {
        if (auto* taker = dynamic_cast<HandOverTaker*>(behaviour.get())) return taker;
    }
    return nullptr;
}

}  // namespace

float HandOver::reach(Item item) {
    switch (item) {
        case Item::Plate:
            return kPlateReach;
        case Item::SideRequest:
            return kSideRequestReach;
        case Item::Candy:
            return kCandyReach;
    }
    // Reached only by a value outside the enum; the strict test in withinReach then accepts no
    // distance from 0 up.
    return 0.0f;
}

bool HandOver::bubbleReaches(Item item) {
    return item != Item::Candy;
}

bool HandOver::withinReach(Item item, float fromBody, float fromBubble) {
    const float r = reach(item);
    return fromBody < r || (bubbleReaches(item) && fromBubble < r);
}

void HandOver::tint(platform::GameObject& body, bool withinReach) {
    ReachCue::show(body, withinReach);
}

HandOverTaker* HandOver::receiver(const std::vector<platform::GameObject*>& customers, Item item) {
    HandOverTaker* chosen = nullptr;
    for (platform::GameObject* o : customers) {
        HandOverTaker* taker = o ? takerOn(*o) : nullptr;
        // There is no break, so a later match replaces an earlier one.
        if (taker && taker->withinReachOf(item)) chosen = taker;
    }
    return chosen;
}

}  // namespace bunstack
