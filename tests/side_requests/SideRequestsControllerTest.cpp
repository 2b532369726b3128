// Side-request dispensers: which presses hand a drink out, and what the drink looks like.
#include <gtest/gtest.h>

#include <functional>

#include "SideWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
using platform::TouchPhase;

namespace {

// Compares whole names, so a raw coffee cup is not taken for a cola. It counts instead of stopping
// at the first match, so a press that hands out two drinks fails as well.
int liveCopiesOf(SideWorld& w, const std::string& name) {
    int n = 0;
    for (GameObject* o : w.engine.liveObjects())
        n += o->name == name ? 1 : 0;
    return n;
}

}  // namespace

TEST(SideRequestDispenser, HandsOutOnlyOnAFreshPressOfItselfWhileTheHandIsFree) {
    // Each case runs in its own SideWorld: before sets up the obstacle, press drives the finger,
    // and cups is how many colas must then exist.
    struct Case {
        const char* what;
        std::function<void(SideWorld&)> before;
        std::function<void(SideWorld&)> press;
        int cups;
    };
    // press() only records the state; the step polls it. Polling clears pressing, so the button
    // goes down for one frame only.
    const auto mousePress = [](SideWorld& w) {
        w.finger.press(w.kColaAt);
        w.step();
    };
    const Case cases[] = {
        {"a mouse press", [](SideWorld&) {}, mousePress, 1},
        {"a finger that rests", [](SideWorld&) {},
         [](SideWorld& w) {
             w.finger.touch(TouchPhase::Stationary, w.kColaAt);
             w.step(5);
         },
         0},
        {"a finger that starts to move", [](SideWorld&) {},
         [](SideWorld& w) {
             // The resting frames hand out nothing, as the case above shows with five of them; the
             // one Moved frame acts as the press.
             w.finger.touch(TouchPhase::Stationary, w.kColaAt);
             w.step(3);
             w.finger.touch(TouchPhase::Moved, w.kColaAt);
             w.step();
         },
         1},
        {"something already in hand",
         [](SideWorld&) { IngredientsController::itemIsInHand = true; }, mousePress, 0},
        {"the game is over", [](SideWorld&) { MainGameController::gameIsFinished = true; },
         mousePress, 0},
        {"a press on another dispenser", [](SideWorld&) {},
         [](SideWorld& w) {
             // The coffee dispenser does answer this press, but its cup is named
             // SideRequest-Coffee-RAW, so the cola count stays 0.
             w.finger.press(w.kCoffeeAt);
             w.step();
         },
         0},
        {"an ID past the list", [](SideWorld& w) { w.cola->sideReqID = 3; }, mousePress, 0},
        {"an ID of 0", [](SideWorld& w) { w.cola->sideReqID = 0; }, mousePress, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SideWorld w;
        w.openCorner();
        // Runs once the corner is open, so the ID cases change a dispenser that is already set up
        // and miss the load-time refusal tested at the end. IDs count from 1, which puts both 0
        // and 3 outside the list.
        c.before(w);
        c.press(w);
        EXPECT_EQ(liveCopiesOf(w, "SideRequest-Cola"), c.cups);
    }
}

TEST(SideRequestDispenser, CoolsDownForOneSecondOfGameTime) {
    SideWorld w;
    w.openCorner();
    w.finger.press(w.kColaAt);
    w.step();
    w.letGo();  // dropped on no one: gone
    // The hand must be free here, or the next press would be refused for the held drink and prove
    // nothing about the cool-down.
    ASSERT_EQ(liveCopiesOf(w, "SideRequest-Cola"), 0);
    w.finger.press(w.kColaAt);
    w.step();
    EXPECT_EQ(liveCopiesOf(w, "SideRequest-Cola"), 0) << "within the second";
    w.letGo();
    // 48 steps of 0.02 s make 0.96 s; the steps of the second and third presses add 0.04 s, which
    // reaches 1.00 s even before any time letGo takes.
    w.step(48);  // 1.0 s after the first press
    w.finger.press(w.kColaAt);
    w.step();
    EXPECT_EQ(liveCopiesOf(w, "SideRequest-Cola"), 1);
}

TEST(SideRequestDispenser, ReadyAndRawDrinksAreNamedTaggedAndSetUpApart) {
    SideWorld w;
    w.openCorner();
    EXPECT_EQ(w.coffee->gameObject().renderer->material.mainTexture.name, "coffee_empty")
        << "a raw dispenser shows its first look from the start";
    EXPECT_EQ(w.cola->gameObject().renderer->material.mainTexture.name, "");

    w.finger.press(w.kColaAt);
    w.step();
    GameObject* ready = w.named("SideRequest-Cola");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->tag, "deliverySideRequest");
    EXPECT_FALSE(ready->collider->enabled);
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    EXPECT_EQ(ready->getBehaviour<SideRequestMover>()->sideReqID, 1);
    EXPECT_TRUE(w.cola->gameObject().sound->isPlaying());
    w.letGo();

    // Cleared by hand, so the flag can be true further down only if handing out the raw cup raised
    // it.
    SideRequestsController::canDeliverSideRequest = false;
    // This comes as soon after the cola's press as the refused press in the cool-down test, yet a
    // cup is handed out: each dispenser cools down on its own.
    w.finger.press(w.kCoffeeAt);
    w.step();
    GameObject* raw = w.named("SideRequest-Coffee-RAW");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->tag, "rawSideRequest");
    EXPECT_TRUE(raw->collider->enabled) << "picked up by a press once brewed";
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    const auto* mover = raw->getBehaviour<SideRequestMover>();
    EXPECT_EQ(mover->sideReqID, 2);
    EXPECT_TRUE(mover->needsProcess);
    EXPECT_EQ(mover->processorTag, "coffeeMaker");
}

TEST(SideRequestDispenser, SceneWithAnIdOutsideItsListIsRefused) {
    // Builds a scene whose dispenser lists a single template, so 1 is the only ID that fits; 0, -1
    // and 2 fall on either side of it.
    const auto scene = [](const nlohmann::json& id) {
        return nlohmann::json{
            {"templates", {{{"name", "Cola"}, {"behaviours", {{{"type", "SideRequestMover"}}}}}}},
            {"objects",
             {{{"name", "ColaTap"},
               {"tag", "sideRequest"},
               {"behaviours",
                {{{"type", "SideRequestsController"},
                  {"fields",
                   {{"sideReqID", id},
                    {"sideRequestsArray", {{{"template", "Cola"}}}},
                    {"itemPick", nullptr}}}}}}}}}};
    };
    for (const int id : {0, 2, -1}) {
        SCOPED_TRACE(id);
        platform::Engine engine;
        registerGameBehaviours(engine.registry());
        SceneFolder folder;
        // loadGame returns the error as text. The checks below want it to name the file, the
        // object and the field, all on one line.
        const std::string error = folder.loadGame(engine, scene(id));
        EXPECT_NE(error.find("scenes/game.json"), std::string::npos) << error;
        EXPECT_NE(error.find("object \"ColaTap\""), std::string::npos) << error;
        EXPECT_NE(error.find("field \"SideRequestsController.sideReqID\""), std::string::npos)
            << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The same scene with ID 1 must load, which shows that the refusals above are due to the ID
    // and not to the rest of the scene.
    platform::Engine engine;
    registerGameBehaviours(engine.registry());
    SceneFolder folder;
    EXPECT_EQ(folder.loadGame(engine, scene(1)), "");
}
