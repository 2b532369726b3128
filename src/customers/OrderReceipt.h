#pragma once

#include <string>
#include <vector>

#include "platform/ObjectRef.h"

namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform

namespace bunstack {

// What a customer makes of what it is handed: a plate is right when it stacks the recipe, a drink
// when it is the one wanted. What arrived right leaves the bubble; a wrong one crosses it out.
class OrderReceipt {
public:
    // Drinks hand themselves over by their side-request ID, counted from 1; a customer wants one
    // by its index among the drinks, counted from 0.
    static int drinkIndex(int sideRequestId);
    static std::string drinkLine(const std::string& customer, int index, int wanted);
    // The served product's picture and its icons leave the bubble: the drink is still to come.
    static void hideProduct(const platform::ObjectRef& picture,
                            const std::vector<platform::ObjectRef>& icons);
    static void hidePicture(const platform::ObjectRef& picture);
    // A wrong order shows by a shape as well as by the face: a cross over the bubble as it goes.
    static void crossOut(const platform::Behaviour& customer, platform::GameObject* bubble);
};

}  // namespace bunstack
