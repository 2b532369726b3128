#pragma once

// Every tag the game scene's behaviours look up or set, in one place: a scene file and the code
// must spell a tag the same way, so each is written here once.
namespace bunstack::scene_tags {

inline constexpr const char kGameController[] = "GameController";
inline constexpr const char kCustomer[] = "customer";
inline constexpr const char kServerPlate[] = "serverPlate";
inline constexpr const char kGrill[] = "grill";
inline constexpr const char kTrashBin[] = "trashbin";
inline constexpr const char kCoffeeMaker[] = "coffeeMaker";
// Ingredient dispensers, and a cooked ingredient ready to be picked up from the grill.
inline constexpr const char kIngredient[] = "ingredient";
inline constexpr const char kRawIngredient[] = "rawIngredient";
inline constexpr const char kOverburnedIngredient[] = "overburnedIngredient";
// An ingredient that belongs to the plate.
inline constexpr const char kDeliveryQueueItem[] = "deliveryQueueItem";
// Side-request dispensers, and a brewed side request ready on the coffee maker.
inline constexpr const char kSideRequest[] = "sideRequest";
inline constexpr const char kRawSideRequest[] = "rawSideRequest";
inline constexpr const char kDeliverySideRequest[] = "deliverySideRequest";
inline constexpr const char kCandy[] = "candy";
inline constexpr const char kBuyMoreCandy[] = "buyMoreCandy";
inline constexpr const char kDeliveryCandy[] = "deliveryCandy";
inline constexpr const char kIngredientIcon[] = "ingIcon";
inline constexpr const char kLevelSelectionItem[] = "levelSelectionItem";

}  // namespace bunstack::scene_tags
