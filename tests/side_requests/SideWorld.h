// The drinks corner of a restaurant built in code: a cola and a coffee dispenser, the coffee
// maker with its light and pour, and the candy counter, beside the code-built world's customers.
// A scripted finger plays the player.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "effects/TextMeshController.h"
#include "game/MainGameController.h"
#include "kitchen/IngredientsController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "side_requests/CandyController.h"
#include "side_requests/CandyMover.h"
#include "side_requests/CoffeeMakerController.h"
#include "side_requests/SideRequestMover.h"
#include "side_requests/SideRequestsController.h"
#include "support/Finger.h"
#include "support/GameWorld.h"

namespace bunstack::testing {

// Building one resets the shared flags but places nothing. A test then calls openCorner(), or
// changes drafts and places them itself; the helpers that look at the machine need openCorner() to
// have run.
class SideWorld : public GameWorld {
public:
    const Vec3 kColaAt{3.75f, -3.55f, -0.1f};
    const Vec3 kCoffeeAt{6.25f, -3.55f, -0.1f};
    const Vec3 kMachineAt{4.4f, -1.3f, -0.1f};
    const Vec3 kCounterAt{7.6f, -1.2f, -0.1f};

    SideWorld() {
        // The drafts below play pickup, pour, candy and cash_out. A clip's length decides how long
        // its sound counts as playing, which tests ask about.
        engine.sound().setClipLengths({{"pickup", 0.2f},
                                       {"pour", 0.8f},
                                       {"candy", 0.2f},
                                       {"cash_out", 0.5f},
                                       {"pop", 0.1f},
                                       {"coin", 0.3f},
                                       {"wrong", 0.3f}});
        finger.drive();
        // The drinks need colliders: a brewed cup is picked up by a press on it, and a ready one
        // is checked for having its collider off.
        for (GameObject* side : sides)
            side->collider.emplace();
        // These are static and outlive a world, so without the reset a full hand or a finished
        // game would carry over from one test to the next.
        IngredientsController::itemIsInHand = false;
        MainGameController::gameIsFinished = false;
        MainGameController::totalMoneyMade = 0;
        MainGameController::canUseCandy = true;
        SideRequestsController::canDeliverSideRequest = false;
        CandyController::canDeliverCandy = false;
    }

    // ---- drafts, changed by a test before it opens the corner ----

    SideRequestsController& dispenserDraft(const std::string& name, int sideReqID, bool raw) {
        GameObject& t = engine.createTemplate(name);
        t.tag = "sideRequest";
        t.renderer.emplace();
        t.collider.emplace();
        t.addSound();
        auto& d = t.addBehaviour<SideRequestsController>();
        // Both dispensers hold the same list and the ID chooses from it: 1 gives sides[0], 2 gives
        // sides[1].
        d.sideRequestsArray = {sides[0], sides[1]};
        d.sideReqID = sideReqID;
        d.needsProcess = raw;
        d.itemPick = {"pickup"};
        if (raw) {
            d.processorTag = "coffeeMaker";
            // The order matters: the look before brewing comes first, the look after it second.
            d.beforeAfterMat = {{{}, {"coffee_empty"}, {}}, {{}, {"coffee_full"}, {}}};
        }
        return d;
    }

    // The tag must match the processorTag that a raw dispenser is given above.
    CoffeeMakerController& machineDraft() {
        GameObject& t = engine.createTemplate("CoffeeMaker");
        t.tag = "coffeeMaker";
        t.localScale = {1.5f, 2.0f, 1.0f};
        // No collider: nothing presses the machine, and the cup on it must stay pickable.
        t.renderer.emplace();
        t.addSound();
        GameObject& light = engine.createTemplate("Light", &t);
        light.renderer.emplace();
        GameObject& pour = engine.createTemplate("Pour", &t);
        pour.renderer.emplace();
        auto& c = t.addBehaviour<CoffeeMakerController>();
        c.processSfx = {"pour"};
        c.lightGO = &light;
        c.pourGO = &pour;
        // The first look is for the machine when it is off, the second for when it is on.
        c.statusMat = {{{}, {"light_off"}, {}}, {{}, {"light_on"}, {}}};
        return c;
    }

    // The candy and the price text are templates of their own, not children of the counter, so
    // placing the counter does not put them into the scene.
    CandyController& counterDraft() {
        GameObject& candy = engine.createTemplate("Candy");
        candy.renderer.emplace();
        candy.collider.emplace();
        candy.addBehaviour<CandyMover>();
        GameObject& price = engine.createTemplate("PriceText");
        price.text.emplace();
        price.addBehaviour<TextMeshController>();

        GameObject& t = engine.createTemplate("CandyCounter");
        t.addSound();
        GameObject& jar = engine.createTemplate("Jar", &t);
        // The jar takes the presses, not the counter, which has no collider. It sits at the
        // counter's middle, so a press at kCounterAt lands on it.
        jar.tag = "candy";
        jar.localScale = {1.5f, 1.5f, 1.0f};
        jar.renderer.emplace();
        jar.collider.emplace();
        GameObject& icon = engine.createTemplate("Icon", &t);
        icon.localPosition = {-0.35f, 0.95f, -0.05f};
        icon.renderer.emplace();
        icon.renderer->material.color = {0.9f, 0.8f, 0.7f, 1.0f};
        GameObject& stock = engine.createTemplate("Stock", &t);
        stock.text.emplace();
        GameObject& buy = engine.createTemplate("Buy", &t);
        buy.tag = "buyMoreCandy";
        buy.localPosition = {0.0f, -1.15f, -0.05f};
        buy.renderer.emplace();
        buy.collider.emplace();
        buy.setActive(false);
        auto& c = t.addBehaviour<CandyController>();
        c.candyGO = &candy;
        c.ingameCandyIcon = &icon;
        c.availableCandyText = &stock;
        c.buyMoreCandyBtn = &buy;
        c.moneyText = &price;
        c.itemPick = {"candy"};
        c.checkout = {"cash_out"};
        return c;
    }

    // Places a draft in the scene.
    template <class T>
    T& place(T& draft, const Vec3& at) {
        // The scene gets a copy, and the result is the behaviour on that copy; changing the draft
        // afterwards does not reach it. T has to sit on the draft's top object.
        GameObject* live = engine.instantiate(draft.gameObject(), at, {});
        return *live->getBehaviour<T>();
    }

    // ---- the whole corner as the game scene has it ----

    void openCorner() {
        cola = &place(dispenserDraft("Dispenser-Cola", 1, false), kColaAt);
        coffee = &place(dispenserDraft("Dispenser-Coffee", 2, true), kCoffeeAt);
        machine = &place(machineDraft(), kMachineAt);
        counter = &place(counterDraft(), kCounterAt);
        // One frame, so that the new objects have set themselves up before a test looks: the
        // light, for one, must already show its off look.
        step();
    }

    // ---- the finger ----

    // Lets go; the ingredient dispensers would clear the hand flag in this frame, and this world
    // has none.
    void letGo() {
        // The flag is cleared before the frame runs, and that one frame is where the drop is
        // handled, so a test can check the outcome straight after this call.
        finger.lift();
        IngredientsController::itemIsInHand = false;
        step();
    }
    // Presses at a point, drags there in a few frames and lets go.
    void drag(const Vec3& from, const Vec3& to) {
        finger.press(from);
        // The press gets a frame to itself, since the item has to be in the hand before it can
        // follow the finger.
        step();
        for (int i = 1; i <= 4; ++i) {
            // Quarter steps, the last with t = 1, so the item is let go at `to` itself. From x =
            // 6.25 to 4.4 the finger passes 5.7875, 5.325 and 4.8625. A whole drag takes 6 frames:
            // press, four moves, release.
            const float t = static_cast<float>(i) / 4.0f;
            finger.moveTo(from + (to - from) * t);
            step();
        }
        letGo();
    }

    // ---- looking at the corner ----

    GameObject* named(const std::string& name) { return engine.findByName(name); }
    SideRequestMover* cup() {
        // A cup keeps this name once it is brewed, so raw and brewed cups are both found; tell
        // them apart by tag. Null when there is none, and just one of them when there are several.
        GameObject* o = named("SideRequest-Coffee-RAW");
        return o ? o->getBehaviour<SideRequestMover>() : nullptr;
    }
    // White at rest, half grey while the machine is shaded.
    platform::Color machineColour() { return machine->gameObject().renderer->material.color; }
    std::string lightLook() { return machine->lightGO->renderer->material.mainTexture.name; }
    bool pouring() { return machine->pourGO->activeSelf(); }

    // Uses the base class's engine, which is built before it.
    Finger finger{engine};
    // Null until openCorner() sets them. They point at objects that live in the engine's scene and
    // are not owned here.
    SideRequestsController* cola = nullptr;
    SideRequestsController* coffee = nullptr;
    CoffeeMakerController* machine = nullptr;
    CandyController* counter = nullptr;
};

}  // namespace bunstack::testing
