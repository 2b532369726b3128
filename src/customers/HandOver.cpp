/*
 * Decides whether a carried item is near enough to a customer, colours the body to match and picks
 * who gets the item. The distances are measured by the caller. receiver measures nothing itself:
 * it reads the reach flags on each CustomerController, so its answer is only as fresh as those
 * flags.
 */
#include "customers/HandOver.h"

#include "customers/CustomerController.h"
#include "platform/GameObject.h"

namespace bunstack {

namespace {

constexpr float kPlateReach = 1.0f;
constexpr float kSideRequestReach = 2.0f;
constexpr float kCandyReach = 2.0f;
const platform::Color kWithinReachTint{0.5f, 0.5f, 0.5f, 1.0f};
const platform::Color kOutOfReachTint{1.0f, 1.0f, 1.0f, 1.0f};

bool flagOf(const CustomerController& c, HandOver::Item item) {
    switch (item) {
        case HandOver::Item::Plate:
            return c.isCloseEnoughToDelivery;
        case HandOver::Item::SideRequest:
            return c.isCloseEnoughToSideRequest;
        case HandOver::Item::Candy:
            return c.isCloseEnoughToCandy;
    }
    return false;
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
    // A value outside the enum gets a reach of zero, and no distance is below that.
    return 0.0f;
}

bool HandOver::bubbleReaches(Item item) {
    return item != Item::Candy;
}

bool HandOver::withinReach(Item item, float fromBody, float fromBubble) {
    const float r = reach(item);
    // A plate 1.4 from the body but 0.8 from the bubble is within reach; at exactly 1.0 from both
    // it is not. For candy, fromBubble is ignored.
    return fromBody < r || (bubbleReaches(item) && fromBubble < r);
}

void HandOver::tint(platform::GameObject& body, bool withinReach) {
    if (auto& r = body.renderer)
        r->material.color = withinReach ? kWithinReachTint : kOutOfReachTint;
}

CustomerController* HandOver::receiver(const std::vector<platform::GameObject*>& customers,
                                       Item item) {
    CustomerController* chosen = nullptr;
    for (platform::GameObject* o : customers) {
        auto* c = o ? o->getBehaviour<CustomerController>() : nullptr;
        // There is no early exit, so a later customer whose flag is up replaces an earlier one.
        // Null entries and objects without a CustomerController are passed over.
        if (c && flagOf(*c, item)) chosen = c;
    }
    return chosen;
}

}  // namespace bunstack
