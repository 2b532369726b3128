/*
 * Picks the bot's next move at the counter from a snapshot of the kitchen. Each rule either writes
 * one drag to the hand and returns true, or returns false with nothing written, and `play` stops
 * at the first that acts, so their order is their priority. The rules for the grill and for
 * stacking ask `burgerFor` whose burger is being built, which keeps them working on the same one.
 * No plan is kept between calls: every move is decided afresh from what is seen.
 */
#include "bot/KitchenPlayer.h"

#include <algorithm>

#include "kitchen/IngredientsController.h"
#include "platform/GameObject.h"

namespace bunstack::bot {

using platform::GameObject;
using platform::Vec3;

namespace {

// Candy goes to a customer whose patience is below this share of the whole.
constexpr float kCandyShare = 0.22f;
// Rough seconds of play: one ingredient stacked, a patty grilled, a burger handed over.
constexpr float kSecondsPerIngredient = 0.4f;
constexpr float kSecondsPerPatty = 3.3f;
constexpr float kSecondsToServe = 0.5f;
// A patty goes on the grill once at most this many ingredients come before it.
constexpr std::size_t kGrillAhead = 3;
// Cups are carried round the counter's front, not across the dispensers.
const Vec3 kCupDetour{5.5f, -2.5f, 0.0f};
const Vec3 kCupToCustomer{5.0f, -0.5f, 0.0f};

// The length test comes first because std::equal reads as many recipe entries as the plate has.
// Plate {1, 4} starts {1, 4, 2}, but not {4, 1} or {1}; an empty plate starts every recipe.
bool startsAs(const std::vector<int>& plate, const std::vector<int>& recipe) {
    return plate.size() <= recipe.size() && std::equal(plate.begin(), plate.end(), recipe.begin());
}

bool waiting(const SeenCustomer& c) {
    return !c.leaving;
}

}  // namespace

bool KitchenPlayer::play(long frame, const SeenKitchen& seen) {
    if (seen.finished) return false;
    return binTheBurntPatty(frame, seen) || serveTheBurger(frame, seen) ||
           takeThePattyOffTheGrill(frame, seen) || giveCandy(frame, seen) ||
           grillAPattyEarly(frame, seen) || handOverBrewedCoffee(frame, seen) ||
           pourADrink(frame, seen) || stackTheNextIngredient(frame, seen) ||
           brewCoffeeAhead(frame, seen) || binAPlateNobodyWants(frame, seen);
}

// The dispenser's own flag decides, so an ID with no dispenser in the scene counts as not grilled.
bool KitchenPlayer::grilled(int ingredient) const {
    const GameObject* d = reader_.ingredientDispenser(ingredient);
    const auto* c = d ? d->getBehaviour<IngredientsController>() : nullptr;
    return c && c->needsProcess;
}

// Counts what is still to be stacked, or the whole recipe when the plate does not fit it. Five
// ingredients with one patty take 0.5 + 4 * 0.4 + 3.3 = 5.4 seconds from an empty plate; with
// three on it, patty included, 0.5 + 2 * 0.4 = 1.3.
float KitchenPlayer::secondsToFinish(const SeenKitchen& seen, const SeenCustomer& c) const {
    float seconds = kSecondsToServe;
    for (std::size_t i = startsAs(seen.plate, c.recipe) ? seen.plate.size() : 0;
         i < c.recipe.size(); ++i)
        seconds += grilled(c.recipe[i]) ? kSecondsPerPatty : kSecondsPerIngredient;
    return seconds;
}

// The time test holds only for an empty plate: a seated customer with 4 seconds left is passed
// over for a 5.4 second burger, but a burger already begun is carried on. On equal patience the
// earlier customer stays. The pointer leads into `seen.customers`, so it must not outlive the
// snapshot.
const SeenCustomer* KitchenPlayer::burgerFor(const SeenKitchen& seen) const {
    const SeenCustomer* best = nullptr;
    auto better = [&](const SeenCustomer& c) {
        if (!best) return true;
        if (c.seated != best->seated) return c.seated;
        return c.patience < best->patience;
    };
    for (const SeenCustomer& c : seen.customers) {
        if (!waiting(c) || !c.wantsBurger || c.recipe.empty()) continue;
        if (!startsAs(seen.plate, c.recipe)) continue;
        // One that walks out before its burger is done is not worth starting for.
        if (seen.plate.empty() && c.seated && c.patience < secondsToFinish(seen, c)) continue;
        if (better(c)) best = &c;
    }
    return best;
}

// Right only for a customer whose recipe starts as the plate does, which `burgerFor` ensures. 0
// means the recipe is complete.
int KitchenPlayer::nextIngredient(const SeenKitchen& seen, const SeenCustomer& c) const {
    return seen.plate.size() < c.recipe.size() ? c.recipe[seen.plate.size()] : 0;
}

bool KitchenPlayer::binTheBurntPatty(long frame, const SeenKitchen& seen) {
    // The grill may be reported burnt while no patty was found on it, hence the second test.
    if (!seen.grillBurnt || !seen.grilled) return false;
    hand_.drag(frame, seen.grilled->position(), seen.binPosition);
    return true;
}

bool KitchenPlayer::serveTheBurger(long frame, const SeenKitchen& seen) {
    if (!seen.plateReady || seen.plate.empty()) return false;
    for (const SeenCustomer& c : seen.customers) {
        // Here the whole recipe must match, not just its start.
        if (waiting(c) && c.seated && c.wantsBurger && c.recipe == seen.plate) {
            hand_.drag(frame, seen.platePosition, c.position);
            return true;
        }
    }
    return false;
}

bool KitchenPlayer::takeThePattyOffTheGrill(long frame, const SeenKitchen& seen) {
    if (!seen.grillCooked || !seen.grilled) return false;
    const SeenCustomer* c = burgerFor(seen);
    // The patty stays on the grill until everything that goes under it is on the plate.
    if (!c || !grilled(nextIngredient(seen, *c))) return false;
    hand_.drag(frame, seen.grilled->position(), seen.platePosition);
    return true;
}

bool KitchenPlayer::giveCandy(long frame, const SeenKitchen& seen) {
    if (!seen.candyThere || seen.candies <= 0) return false;
    for (const SeenCustomer& c : seen.customers) {
        if (!waiting(c) || !c.seated) continue;
        // With a full patience of 30, candy goes out at 6.6 seconds or less.
        if (c.patience > kCandyShare * c.fullPatience) continue;
        if (c.wantsBurger && c.recipe == seen.plate) continue;  // its burger goes out next
        hand_.drag(frame, seen.candyJarPosition, c.position);
        return true;
    }
    return false;
}

bool KitchenPlayer::grillAPattyEarly(long frame, const SeenKitchen& seen) {
    if (!seen.grillEmpty) return false;
    const SeenCustomer* c = burgerFor(seen);
    if (!c) return false;
    // With one ingredient on the plate, this looks at recipe places 1 to 4; a patty at place 4
    // still has three ingredients to come before it.
    for (std::size_t i = seen.plate.size();
         i < c->recipe.size() && i <= seen.plate.size() + kGrillAhead; ++i) {
        if (!grilled(c->recipe[i])) continue;
        GameObject* d = reader_.ingredientDispenser(c->recipe[i]);
        // The first patty in the recipe decides: if its dispenser is not ready, no later one is
        // grilled out of turn.
        if (!d || !reader_.dispenserReady(*d)) return false;
        hand_.drag(frame, d->position(), seen.grillPosition);
        return true;
    }
    return false;
}

bool KitchenPlayer::handOverBrewedCoffee(long frame, const SeenKitchen& seen) {
    if (!seen.brewedCup) return false;
    const int coffee = reader_.brewedDrink();
    for (const SeenCustomer& c : seen.customers) {
        if (waiting(c) && c.seated && c.drink == coffee) {
            hand_.dragVia(frame, seen.brewedCup->position(), kCupToCustomer, c.position);
            return true;
        }
    }
    return false;
}

bool KitchenPlayer::pourADrink(long frame, const SeenKitchen& seen) {
    const int brewed = reader_.brewedDrink();
    for (const SeenCustomer& c : seen.customers) {
        // The brewed drink is left out, as it has to pass through the machine first.
        if (!waiting(c) || !c.seated || c.drink == 0 || c.drink == brewed) continue;
        GameObject* d = reader_.drinkDispenser(c.drink);
        // Moves on instead of giving up, since another customer's drink may be ready.
        if (!d || !reader_.dispenserReady(*d)) continue;
        hand_.drag(frame, d->position(), c.position);
        return true;
    }
    return false;
}

bool KitchenPlayer::stackTheNextIngredient(long frame, const SeenKitchen& seen) {
    if (!seen.plateReady) return false;
    const SeenCustomer* c = burgerFor(seen);
    if (!c) return false;
    const int next = nextIngredient(seen, *c);
    // A grilled ingredient reaches the plate from the grill, never straight from its dispenser.
    if (next == 0 || grilled(next)) return false;
    GameObject* d = reader_.ingredientDispenser(next);
    if (!d || !reader_.dispenserReady(*d)) return false;
    hand_.drag(frame, d->position(), seen.platePosition);
    return true;
}

// A customer still on the way to a seat counts too, so the cup can be ready early; handing it over
// waits until one is seated. Only one cup is made at a time.
bool KitchenPlayer::brewCoffeeAhead(long frame, const SeenKitchen& seen) {
    const int coffee = reader_.brewedDrink();
    if (coffee == 0 || !seen.coffeeMakerThere || seen.coffeeBrewing || seen.brewedCup) return false;
    const bool wanted =
        std::any_of(seen.customers.begin(), seen.customers.end(),
                    [&](const SeenCustomer& c) { return waiting(c) && c.drink == coffee; });
    if (!wanted) return false;
    GameObject* d = reader_.drinkDispenser(coffee);
    if (!d || !reader_.dispenserReady(*d)) return false;
    hand_.dragVia(frame, d->position(), kCupDetour, seen.coffeeMakerPosition);
    return true;
}

// Plate {1, 5} is kept while a waiting customer wants {1, 5, 2}, seated or not, and is binned when
// {1, 3} is the only recipe left.
bool KitchenPlayer::binAPlateNobodyWants(long frame, const SeenKitchen& seen) {
    if (seen.plate.empty() || !seen.plateReady || burgerFor(seen)) return false;
    const bool someoneMayTakeIt =
        std::any_of(seen.customers.begin(), seen.customers.end(), [&](const SeenCustomer& c) {
            return waiting(c) && c.wantsBurger && startsAs(seen.plate, c.recipe);
        });
    if (someoneMayTakeIt) return false;
    hand_.drag(frame, seen.platePosition, seen.binPosition);
    return true;
}

}  // namespace bunstack::bot
