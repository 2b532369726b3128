// The tags of what the kitchen hands out by a press and a drag (the dispensers, the grill's
// patties, the plate, the bin, the drinks, the candy jar, the customers): things a finger
// drags, not buttons it taps, so the screen tests that walk buttons leave them out.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace test_support {

inline bool isKitchenTag(std::string_view tag) {
    static constexpr std::array<std::string_view, 14> kKitchen{"ingredient",
                                                               "rawIngredient",
                                                               "overburnedIngredient",
                                                               "deliveryQueueItem",
                                                               "serverPlate",
                                                               "trashbin",
                                                               "sideRequest",
                                                               "rawSideRequest",
                                                               "deliverySideRequest",
                                                               "candy",
                                                               "deliveryCandy",
                                                               "customer",
                                                               "grill",
                                                               "coffeeMaker"};
    return std::find(kKitchen.begin(), kKitchen.end(), tag) != kKitchen.end();
}

}  // namespace test_support
