/*
 * Builds a snapshot of the kitchen from the live scene, finding objects by tag and reading their
 * behaviours and the game's static state. `kitchen` gathers the parts, and a part whose object is
 * missing keeps the snapshot's defaults. Some members are read directly; others are looked up by
 * name through the behaviour's type and come back as JSON, which `declared` checks before use. The
 * snapshot holds plain pointers to objects it does not own, so it should be used on the frame it
 * was taken and then dropped.
 */
#include "bot/SceneReader.h"

#include <algorithm>
#include <type_traits>

#include "customers/CustomerController.h"
#include "game/MainGameController.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/ProductMover.h"
#include "platform/Engine.h"
#include "side_requests/CandyController.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestMover.h"
#include "side_requests/SideRequestsController.h"

namespace bunstack::bot {

using platform::GameObject;

namespace {

constexpr int kPaidMood = 2;
// What lies on the grill or the coffee maker sits this close to it.
constexpr float kOnTheMachine = 1.2f;

// Null both when the reference leads to no object and when the object lacks the behaviour, so
// callers need one test.
template <class T>
T* behaviourOf(const platform::ObjectRef& ref) {
    GameObject* o = ref.get();
    return o ? o->getBehaviour<T>() : nullptr;
}

// `index` is a place in the customer's own list, not a drink ID; the ID comes from the mover found
// there. A place outside the list, such as -1, means no drink.
int drinkIdOf(const CustomerController& c, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.availableSideReqs.size()) return 0;
    const auto* mover =
        behaviourOf<SideRequestMover>(c.availableSideReqs[static_cast<std::size_t>(index)]);
    return mover ? mover->sideReqID : 0;
}

std::string textOf(const GameObject* o) {
    return o && o->text ? o->text->text : std::string();
}

}  // namespace

// Object references are saved as null, so only plain values can be read this way.
nlohmann::json SceneReader::field(const platform::Behaviour& behaviour, std::string_view name) {
    const platform::Field* f = behaviour.type().field(name);
    if (!f) return nullptr;
    return f->save(behaviour, [](const platform::ObjectRef&) { return nlohmann::json(); });
}

namespace {

// A 3 passes as an int and as a float, 3.5 only as a float. Every other T is taken to be a list of
// ints, and an empty list passes.
template <class T>
bool isKind(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean();
    } else if constexpr (std::is_same_v<T, int>) {
        return v.is_number_integer();
    } else if constexpr (std::is_same_v<T, float>) {
        return v.is_number();
    } else {
        return v.is_array() && std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) {
                   return e.is_number_integer();
               });
    }
}

// The branches must stay in step with `isKind`, whose failed check this puts into words.
template <class T>
const char* kindName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "a flag";
    } else if constexpr (std::is_same_v<T, int>) {
        return "a whole number";
    } else if constexpr (std::is_same_v<T, float>) {
        return "a number";
    } else {
        return "a list of whole numbers";
    }
}

}  // namespace

template <class T>
T SceneReader::declared(const platform::Behaviour& behaviour, std::string_view name) const {
    const nlohmann::json v = field(behaviour, name);
    if (isKind<T>(v)) return v.get<T>();
    // An int read of a flag `open` in class `Door` gives "cannot read Door.open: not a whole
    // number". Nothing clears the text, so one failed read marks the reader for good.
    if (problem_.empty()) {
        problem_ = "cannot read " + behaviour.type().name + "." + std::string(name) + ": " +
                   (v.is_null() ? std::string("the class declares no such field")
                                : std::string("not ") + kindName<T>());
    }
    return T{};
}

// The template's body is in this source file, so a T used from another one needs its line here to
// link.
template bool SceneReader::declared<bool>(const platform::Behaviour&, std::string_view) const;
template int SceneReader::declared<int>(const platform::Behaviour&, std::string_view) const;
template float SceneReader::declared<float>(const platform::Behaviour&, std::string_view) const;
template std::vector<int> SceneReader::declared<std::vector<int>>(const platform::Behaviour&,
                                                                  std::string_view) const;

GameObject* SceneReader::named(std::string_view name) const {
    return engine_.findByName(name);
}

bool SceneReader::visible(const GameObject* object) const {
    return object && object->activeInHierarchy();
}

SeenCustomer SceneReader::customer(GameObject& object) const {
    SeenCustomer seen;
    seen.name = object.name;
    seen.position = object.position();
    const auto* c = object.getBehaviour<CustomerController>();
    // Without the behaviour the defaults stand: not seated and wanting nothing, so the kitchen
    // player passes it by.
    if (!c) return seen;
    seen.seated = declared<bool>(*c, "isOnSeat");
    seen.leaving = declared<bool>(*c, "isLeaving");
    seen.paid = declared<int>(*c, "moodIndex") == kPaidMood;
    seen.wantsBurger = !declared<bool>(*c, "mainOrderIsFulfilled");
    // Recipe and drink are read only while still owed; otherwise they stay empty and 0.
    if (seen.wantsBurger) seen.recipe = declared<std::vector<int>>(*c, "productIngredientsIDs");
    if (!declared<bool>(*c, "sideRequestIsFulfilled"))
        seen.drink = drinkIdOf(*c, declared<int>(*c, "customerSideReq"));
    seen.patience = declared<float>(*c, "currentCustomerPatience");
    seen.fullPatience = c->customerPatience;
    return seen;
}

SeenKitchen SceneReader::kitchen() const {
    SeenKitchen seen;
    for (GameObject* o : engine_.findAllWithTag("customer"))
        seen.customers.push_back(customer(*o));
    seen.plate = MainGameController::deliveryQueueItemsContent;
    if (const GameObject* plate = engine_.findWithTag("serverPlate")) {
        seen.platePosition = plate->position();
        // Set only along with the position, so a ready plate has a known place.
        seen.plateReady = PlateController::canDeliverOrder;
    }
    if (const GameObject* bin = engine_.findWithTag("trashbin")) seen.binPosition = bin->position();
    readGrill(seen);
    readCoffeeMaker(seen);
    readCandy(seen);
    readGame(seen);
    return seen;
}

void SceneReader::readGrill(SeenKitchen& seen) const {
    const GameObject* grill = engine_.findWithTag("grill");
    const auto* g = grill ? grill->getBehaviour<GrillController>() : nullptr;
    if (!g) return;
    seen.grillPosition = grill->position();
    seen.grillEmpty = g->isEmpty;
    // A patty that is both warm and overburned counts as burnt, never as cooked.
    seen.grillCooked = g->isWarm && !g->isOverburned;
    seen.grillBurnt = g->isOverburned;
    if (g->isEmpty) return;
    // The patty is found by where it lies: the first active product that needs processing and is
    // less than 1.2 from the grill. One at 0.8 counts, one at 1.2 does not. If none is near,
    // `grilled` stays null even though the grill is not empty.
    for (GameObject* o : engine_.liveObjects()) {
        const auto* m = o->getBehaviour<ProductMover>();
        if (m && m->needsProcess && o->activeInHierarchy() &&
            platform::distance(o->position(), grill->position()) < kOnTheMachine) {
            seen.grilled = o;
            return;
        }
    }
}

void SceneReader::readCoffeeMaker(SeenKitchen& seen) const {
    const GameObject* machine = engine_.findWithTag("coffeeMaker");
    const auto* m = machine ? machine->getBehaviour<CoffeeMakerController>() : nullptr;
    if (!m) return;
    seen.coffeeMakerThere = true;
    seen.coffeeMakerPosition = machine->position();
    seen.coffeeBrewing = m->isOn;
    // A cup is looked for only when the machine is filled and has stopped, so `brewedCup` is never
    // set while `coffeeBrewing` is true.
    if (m->isEmpty || m->isOn) return;
    for (GameObject* o : engine_.liveObjects()) {
        const auto* cup = o->getBehaviour<SideRequestMover>();
        if (cup && cup->needsProcess && o->activeInHierarchy() &&
            platform::distance(o->position(), machine->position()) < kOnTheMachine) {
            seen.brewedCup = o;
            return;
        }
    }
}

void SceneReader::readCandy(SeenKitchen& seen) const {
    const GameObject* jar = engine_.findWithTag("candy");
    seen.candyThere = visible(jar) && MainGameController::canUseCandy;
    // Position and count stay at their defaults when candy cannot be used.
    if (!seen.candyThere) return;
    seen.candyJarPosition = jar->position();
    seen.candies = CandyController::availableCandy;
}

void SceneReader::readGame(SeenKitchen& seen) const {
    const GameObject* game = engine_.findWithTag("GameController");
    const auto* g = game ? game->getBehaviour<MainGameController>() : nullptr;
    if (!g) return;
    seen.finished = MainGameController::gameIsFinished;
    // A win is told by the next button showing, so it is to be read together with `finished`.
    seen.won = visible(g->nextButton.get());
    seen.money = MainGameController::totalMoneyMade;
    seen.clock = MainGameController::gameTime;
    seen.moneyText = textOf(g->moneyText.get());
    seen.clockText = textOf(g->timeText.get());
}

// The first match wins, and null means the scene has no such dispenser, so callers must check.
GameObject* SceneReader::ingredientDispenser(int id) const {
    for (GameObject* o : engine_.findAllWithTag("ingredient")) {
        const auto* d = o->getBehaviour<IngredientsController>();
        if (d && d->factoryID == id) return o;
    }
    return nullptr;
}

GameObject* SceneReader::drinkDispenser(int id) const {
    for (GameObject* o : engine_.findAllWithTag("sideRequest")) {
        const auto* d = o->getBehaviour<SideRequestsController>();
        if (d && d->sideReqID == id) return o;
    }
    return nullptr;
}

// `itemIsInHand` is shared by all ingredient dispensers, so one carried item makes every one of
// them unready. Drink dispensers go by their own flag alone, and an object of neither kind is
// never ready.
bool SceneReader::dispenserReady(const GameObject& dispenser) const {
    if (const auto* d = dispenser.getBehaviour<IngredientsController>()) {
        return d->canCreate && !IngredientsController::itemIsInHand;
    }
    if (const auto* d = dispenser.getBehaviour<SideRequestsController>()) {
        return declared<bool>(*d, "canCreate");
    }
    return false;
}

// The first drink dispenser marked as needing the machine gives the ID, so the bot knows one
// brewed drink at a time.
int SceneReader::brewedDrink() const {
    for (GameObject* o : engine_.findAllWithTag("sideRequest")) {
        const auto* d = o->getBehaviour<SideRequestsController>();
        if (d && d->needsProcess) return d->sideReqID;
    }
    return 0;
}

}  // namespace bunstack::bot
