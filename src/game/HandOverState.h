#pragma once

namespace bunstack {

// The player's hand and what may be handed to a customer now, shared by the kitchen, the drinks,
// the candy and the customers. The rooms that raise and lower each flag name it under their own
// class as well (IngredientsController::itemIsInHand, PlateController::canDeliverOrder,
// CandyController::canDeliverCandy, SideRequestsController::canDeliverSideRequest); the others
// read it here. Statics outlive the scene; nothing resets them but those rooms.
struct HandOverState {
    // An item is in the player's hand: nothing else may be created or picked up meanwhile.
    inline static bool itemIsInHand = false;
    // The plate may be dragged and handed over. Down for a moment after each return; customers
    // and the bin stop measuring their distance to it meanwhile.
    inline static bool canDeliverOrder = false;
    // A candy is being carried: raised by a new candy, lowered when it is let go.
    inline static bool canDeliverCandy = false;
    // A deliverable side request is being carried.
    inline static bool canDeliverSideRequest = false;
};

}  // namespace bunstack
