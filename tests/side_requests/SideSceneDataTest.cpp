// The drinks corner of the shipped game scene: every drink a customer can ask for has a
// dispenser of its own, and a press on each part of the corner picks that part.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "customers/CustomerController.h"
#include "game/MainGameController.h"
#include "game/PointerInput.h"
#include "side_requests/CandyController.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestMover.h"
#include "side_requests/SideRequestsController.h"
#include "support/ShippedGame.h"

using namespace bunstack;
using platform::GameObject;

TEST(ShippedDrinksCorner, EveryDrinkOnTheMenuHasItsOwnDispenser) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Game-c#"));
    game.step();
    const auto dispensers = game.engine.findAllWithTag("sideRequest");
    std::set<std::string> names;
    // A set drops repeated names, so two dispensers that share one make it smaller than the list.
    for (GameObject* d : dispensers)
        names.insert(d->name);
    EXPECT_EQ(names.size(), dispensers.size()) << "a press tells dispensers apart by name";

    const auto* controller =
        game.engine.findWithTag("GameController")->getBehaviour<MainGameController>();
    // Each look has a menu of its own, and every drink on it is checked, so a new look or drink is
    // covered without a change here.
    for (const auto& look : controller->customers) {
        const auto& menu = look->getBehaviour<CustomerController>()->availableSideReqs;
        for (std::size_t k = 0; k < menu.size(); ++k) {
            SCOPED_TRACE(look->name + " drink " + std::to_string(k));
            const SideRequestsController* found = nullptr;
            for (GameObject* d : dispensers) {
                const auto* s = d->getBehaviour<SideRequestsController>();
                // Menu positions count from 0 and dispenser IDs from 1: the second drink, k = 1,
                // needs a dispenser with ID 2.
                if (s && s->sideReqID == static_cast<int>(k) + 1) found = s;
            }
            ASSERT_NE(found, nullptr);
            // Compares addresses: the dispenser must hand out the very template the menu names,
            // not one that merely looks like it.
            EXPECT_EQ(found->sideRequestsArray[k].get(), menu[k].get());
            const auto* mover = menu[k]->getBehaviour<SideRequestMover>();
            EXPECT_EQ(found->needsProcess, mover->needsProcess) << "brewed drinks come raw";
        }
    }
    EXPECT_NE(game.engine.findWithTag("coffeeMaker")->getBehaviour<CoffeeMakerController>(),
              nullptr);
}

TEST(ShippedDrinksCorner, APressOnEachPartPicksThatPart) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Game-c#"));
    game.step();
    GameObject* button = game.engine.findByName("CandyCounter")
                             ->getBehaviour<CandyController>()
                             ->buyMoreCandyBtn.get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf()) << "hidden at the start";
    // Switched on by hand, since the button is hidden at the start and this test presses it along
    // with the other parts.
    button->setActive(true);
    std::vector<GameObject*> parts = game.engine.findAllWithTag("sideRequest");
    parts.push_back(game.engine.findWithTag("candy"));
    parts.push_back(button);
    for (GameObject* part : parts) {
        SCOPED_TRACE(part->name);
        // Goes through the camera as a player's press does. The pick fails if another part covers
        // the middle of this one.
        const platform::Vec2 at = game.engine.camera().worldToScreen(part->position());
        EXPECT_EQ(PointerInput::pick(game.engine, at), part);
    }
}
