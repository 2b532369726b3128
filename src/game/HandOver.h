#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {
class GameObject;
}

namespace bunstack {

class HandOverTaker;

// Handing a carried thing to a customer, one rule for all of them: the plate, a drink or brewed
// cup, and a candy. A seated customer (also one walking out) is within reach when the thing is
// near its body or, for the plate and drinks, its bubble; it shows that by darkening and a frame
// (ReachCue); and when the thing is let go, the last customer in look-up order that is within
// reach takes it. The customer is reached as a HandOverTaker, so what is carried needs no
// customer's header.
class HandOver {
public:
    enum class Item { Plate, SideRequest, Candy };

    // How near the thing must be, and whether the bubble counts as well as the body.
    static float reach(Item item);
    static bool bubbleReaches(Item item);
    // Within reach, measured from the body and, where it counts, the bubble. Strictly nearer.
    static bool withinReach(Item item, float fromBody, float fromBubble);
    // The body darkens and is framed while what is held would go to it, and is white again
    // otherwise.
    static void tint(platform::GameObject& body, bool withinReach);
    // Who takes the thing let go now: the last of `customers` within reach of it, or nobody.
    static HandOverTaker* receiver(const std::vector<platform::GameObject*>& customers, Item item);
};

}  // namespace bunstack
