#include "bot/SceneReader.h"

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

template <class T>
T* behaviourOf(const platform::ObjectRef& ref) {
    GameObject* o = ref.get();
    return o ? o->getBehaviour<T>() : nullptr;
}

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

nlohmann::json SceneReader::field(const platform::Behaviour& behaviour, std::string_view name) {
    const platform::Field* f = behaviour.type().field(name);
    if (!f) return nullptr;
    return f->save(behaviour, [](const platform::ObjectRef&) { return nlohmann::json(); });
}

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
    if (!c) return seen;
    // A field the customer no longer declares reads as its fallback, never as a crash.
    auto read = [&](std::string_view name, auto fallback) {
        const nlohmann::json v = field(*c, name);
        using T = decltype(fallback);
        if constexpr (std::is_same_v<T, bool>) {
            return v.is_boolean() ? v.get<bool>() : fallback;
        } else if constexpr (std::is_same_v<T, int>) {
            return v.is_number_integer() ? v.get<int>() : fallback;
        } else {
            return v.is_number() ? v.get<float>() : fallback;
        }
    };
    seen.seated = read("isOnSeat", false);
    seen.leaving = read("isLeaving", false);
    seen.paid = read("moodIndex", 0) == kPaidMood;
    seen.wantsBurger = !read("mainOrderIsFulfilled", true);
    const nlohmann::json recipe = field(*c, "productIngredientsIDs");
    if (seen.wantsBurger && recipe.is_array()) {
        for (const auto& id : recipe)
            if (id.is_number_integer()) seen.recipe.push_back(id.get<int>());
    }
    if (!read("sideRequestIsFulfilled", true))
        seen.drink = drinkIdOf(*c, read("customerSideReq", -1));
    seen.patience = read("currentCustomerPatience", 0.0f);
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
    seen.grillCooked = g->isWarm && !g->isOverburned;
    seen.grillBurnt = g->isOverburned;
    if (g->isEmpty) return;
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
    if (!seen.candyThere) return;
    seen.candyJarPosition = jar->position();
    seen.candies = CandyController::availableCandy;
}

void SceneReader::readGame(SeenKitchen& seen) const {
    const GameObject* game = engine_.findWithTag("GameController");
    const auto* g = game ? game->getBehaviour<MainGameController>() : nullptr;
    if (!g) return;
    seen.finished = MainGameController::gameIsFinished;
    seen.won = visible(g->nextButton.get());
    seen.money = MainGameController::totalMoneyMade;
    seen.clock = MainGameController::gameTime;
    seen.moneyText = textOf(g->moneyText.get());
    seen.clockText = textOf(g->timeText.get());
}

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

bool SceneReader::dispenserReady(const GameObject& dispenser) const {
    if (const auto* d = dispenser.getBehaviour<IngredientsController>()) {
        return d->canCreate && !IngredientsController::itemIsInHand;
    }
    if (const auto* d = dispenser.getBehaviour<SideRequestsController>()) {
        const nlohmann::json ready = field(*d, "canCreate");
        return ready.is_boolean() && ready.get<bool>();
    }
    return false;
}

int SceneReader::brewedDrink() const {
    for (GameObject* o : engine_.findAllWithTag("sideRequest")) {
        const auto* d = o->getBehaviour<SideRequestsController>();
        if (d && d->needsProcess) return d->sideReqID;
    }
    return 0;
}

}  // namespace bunstack::bot
