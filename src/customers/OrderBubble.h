#pragma once

#include <cstddef>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform

namespace bunstack {

// The pictures of an order in a customer's speech bubble: the product at the anchor (raised when
// a drink goes below it), the drink as it is wanted (brewed), and the recipe's icons bottom
// first. Each copy hangs in `holder` and can be neither dragged nor pressed through its mover.
class OrderBubble {
public:
    static platform::GameObject* showProduct(const platform::Behaviour& owner,
                                             const platform::ObjectRef& product,
                                             const platform::Vec3& anchor,
                                             platform::GameObject& holder);
    static platform::GameObject* showSideRequest(const platform::Behaviour& owner,
                                                 const platform::ObjectRef& sideRequest,
                                                 const platform::Vec3& anchor,
                                                 platform::GameObject& holder,
                                                 platform::GameObject* productPicture);
    static platform::GameObject* showIcon(const platform::Behaviour& owner,
                                          const platform::ObjectRef& ingredient,
                                          const platform::Vec3& place, platform::GameObject& holder,
                                          std::size_t index, bool shown);
};

}  // namespace bunstack
