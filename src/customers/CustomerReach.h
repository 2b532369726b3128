#pragma once

#include <optional>
#include <string_view>

#include "game/HandOver.h"

namespace platform {
class Behaviour;
class GameObject;
class ObjectRef;
}  // namespace platform

namespace bunstack {

// How near a seated customer is to what the player carries: the plate, a drink or a candy. The
// hand-over flags say which of them is carried now; each is measured from the customer's body
// and from its bubble, and the body darkens while the thing would go to it.
class CustomerReach {
public:
    // The last measure of one thing carried.
    struct Measure {
        float fromBody = 0.0f;
        // From the bubble, or from the body again for a customer without one.
        float fromBubble = 0.0f;
        bool withinReach = false;
    };

    // Whether `item` is carried now, so that a seated customer measures it: a drink only matters
    // to a customer who wants one.
    static bool isCarried(HandOver::Item item, bool wantsADrink);
    // Measures `thing` from `body` and `bubble`, and tints the body by whether it is within reach.
    static Measure measure(HandOver::Item item, platform::GameObject& body,
                           const platform::GameObject* bubble, const platform::GameObject& thing);
    // The same for the drink or candy carried: the one kept in `held` while it lasts, else the one
    // tagged `tag` (kept in `held` for the next frame). Nothing when none is carried.
    static std::optional<Measure> measureCarried(HandOver::Item item,
                                                 const platform::Behaviour& customer,
                                                 const platform::GameObject* bubble,
                                                 platform::ObjectRef& held, std::string_view tag);
};

}  // namespace bunstack
