/*
 * Measures a held thing against a customer and tints the customer's body by the result.
 * measureCarried finds the thing and passes it to measure, which takes both distances and leaves
 * the verdict to HandOver. The flags isCarried reads are shared through HandOverState;
 * measureCarried does not check them itself.
 */
#include "customers/CustomerReach.h"

#include "game/HandOverState.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace bunstack {

using platform::GameObject;

bool CustomerReach::isCarried(HandOver::Item item, bool wantsADrink) {
    switch (item) {
        case HandOver::Item::Plate:
            return HandOverState::canDeliverOrder;
        case HandOver::Item::Candy:
            return HandOverState::canDeliverCandy;
        case HandOver::Item::SideRequest:
            return HandOverState::canDeliverSideRequest && wantsADrink;
    }
    return false;
}

CustomerReach::Measure CustomerReach::measure(HandOver::Item item, GameObject& body,
                                              const GameObject* bubble, const GameObject& thing) {
    Measure m;
    m.fromBody = platform::distance(body.position(), thing.position());
    m.fromBubble = platform::distance((bubble ? *bubble : body).position(), thing.position());
    m.withinReach = HandOver::withinReach(item, m.fromBody, m.fromBubble);
    // Runs for either verdict, so the tint also follows a thing that moves out of reach.
    HandOver::tint(body, m.withinReach);
    return m;
}

std::optional<CustomerReach::Measure> CustomerReach::measureCarried(
    HandOver::Item item, const platform::Behaviour& customer, const GameObject* bubble,
    platform::ObjectRef& held, std::string_view tag) {
    // The tag search runs only while the kept reference is empty.
    if (!held.get()) held = customer.findWithTag(tag);
    const GameObject* thing = held.get();
    // Leaves the body's tint as it was.
    if (!thing) return std::nullopt;
    return measure(item, customer.gameObject(), bubble, *thing);
}

}  // namespace bunstack
