#pragma once

#include "bot/Hand.h"
#include "bot/SceneReader.h"

namespace bunstack::bot {

// Plays the counter as a good player does, one move at a time: a burnt patty into the bin, a
// finished burger to its customer, the patty from the grill in its turn, candy for whoever is
// about to walk out, patties on the grill early, coffee brewed ahead, drinks handed out, the next
// ingredient onto the plate, and a plate nobody wants thrown away only when nothing else fits.
class KitchenPlayer {
public:
    KitchenPlayer(SceneReader& reader, Hand& hand) : reader_(reader), hand_(hand) {}

    // One move when the hand is free; false when there was nothing worth doing.
    bool play(long frame, const SeenKitchen& seen);

private:
    bool binTheBurntPatty(long frame, const SeenKitchen& seen);
    bool serveTheBurger(long frame, const SeenKitchen& seen);
    bool takeThePattyOffTheGrill(long frame, const SeenKitchen& seen);
    bool giveCandy(long frame, const SeenKitchen& seen);
    bool grillAPattyEarly(long frame, const SeenKitchen& seen);
    bool handOverBrewedCoffee(long frame, const SeenKitchen& seen);
    bool pourADrink(long frame, const SeenKitchen& seen);
    bool stackTheNextIngredient(long frame, const SeenKitchen& seen);
    bool brewCoffeeAhead(long frame, const SeenKitchen& seen);
    bool binAPlateNobodyWants(long frame, const SeenKitchen& seen);

    // The customer the plate is being built for: one whose burger starts as the plate does,
    // seated first, the least patient that can still be served in time.
    const SeenCustomer* burgerFor(const SeenKitchen& seen) const;
    int nextIngredient(const SeenKitchen& seen, const SeenCustomer& c) const;
    bool grilled(int ingredient) const;
    float secondsToFinish(const SeenKitchen& seen, const SeenCustomer& c) const;

    SceneReader& reader_;
    Hand& hand_;
};

}  // namespace bunstack::bot
