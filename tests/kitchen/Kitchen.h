// A kitchen built in code on top of the shared game world: two dispensers (bun, raw patty), the
// grill with its light, the plate and the bin, and a finger that presses, drags and lets go.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "effects/TextMeshController.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/ProductMover.h"
#include "kitchen/TrashBinController.h"
#include "platform/Input.h"
#include "support/Finger.h"
#include "support/GameWorld.h"

namespace bunstack::testing {

// Each test gets its own world, finger and parts, built in SetUp. A test sets the finger through
// press, dragTo and lift, each of which steps one frame so that the behaviours react, and then
// reads the outcome from the objects, the log and the static state of the controllers.
class Kitchen : public ::testing::Test {
protected:
    // IDs are positions in a dispenser's ingredientsArray counted from 1, so they must match the
    // order {bun, patty} given there.
    static constexpr int kBun = 1;
    static constexpr int kPatty = 2;
    // The places lie more than two units apart, twice the reach of 1.0, so an item let go at one
    // is not within reach of another.
    const Vec3 kBunBoxAt{-6.0f, -3.6f, 0.0f};
    const Vec3 kPattyBoxAt{-3.0f, -3.6f, 0.0f};
    const Vec3 kPlateAt{0.0f, -2.0f, 0.0f};
    const Vec3 kGrillAt{-4.0f, -1.5f, 0.0f};
    const Vec3 kBinAt{6.0f, -2.5f, 0.0f};

    void SetUp() override {
        // These are static and outlive the world of a test, so they would carry over into the next
        // one.
        MainGameController::deliveryQueueItems = 0;
        MainGameController::deliveryQueueItemsContent.clear();
        MainGameController::deliveryQueueIsFull = false;
        MainGameController::gameIsFinished = false;
        MainGameController::totalMoneyMade = 0;
        finger.drive();
        // A view where points on a quarter-unit grid survive the trip to the screen and back
        // exactly, so that the edges of the catch radii can be tested.
        world.engine.camera().halfHeight = 4.0f;
        // The view is 8 units high on 800 pixels, 100 pixels to a unit, so a quarter unit is a
        // whole 25 pixels.
        world.engine.camera().setScreenSize(1600, 800);
        world.engine.sound().setClipLengths({{"pick", 0.2f}, {"sizzle", 0.5f}, {"trash", 0.3f}});

        // Order matters from here: the patty template takes the moneyText pointer, and the
        // dispensers take the bun and patty pointers, so each must be set before it is used.
        moneyText = &world.engine.createTemplate("MoneyText");
        moneyText->text.emplace();
        moneyText->addBehaviour<TextMeshController>();
        bun = &ingredientTemplate("Bun", false);
        patty = &ingredientTemplate("Patty", true);

        plate = &part("ServingPlate", "serverPlate", kPlateAt);
        auto& p = plate->addBehaviour<PlateController>();
        p.money3dText = moneyText;
        p.trashSfx = {"trash"};

        grill = &part("Grill", "grill", kGrillAt);
        GameObject& light = world.engine.createObject("GrillLight", grill);
        light.renderer.emplace();
        auto& g = grill->addBehaviour<GrillController>();
        g.lightGO = &light;
        // The looks go by position: off, on for a cooked patty, burnt.
        g.statusMat = {{{}, {"light_off"}, {}}, {{}, {"light_on"}, {}}, {{}, {"light_burnt"}, {}}};
        g.frySfx = {"sizzle"};

        bin = &part("TrashBin", "trashbin", kBinAt);
        auto& b = bin->addBehaviour<TrashBinController>();
        b.state = {{"trash_closed"}, {"trash_open"}};
        b.deleteSfx = {"trash"};
        // The bin looks for the plate on creation; the plate was there first.
        b.create();

        bunBox = &dispenser("BunBox", kBunBoxAt, kBun, false);
        pattyBox = &dispenser("PattyBox", kPattyBoxAt, kPatty, true);
        step();
    }

    // A raw ingredient gets three looks, in the order raw, cooked, burnt, and the text shown when
    // it costs money; the bun needs neither.
    GameObject& ingredientTemplate(const std::string& name, bool raw) {
        GameObject& t = world.engine.createTemplate(name);
        t.renderer.emplace();
        t.renderer->mesh = platform::Mesh::Plane;
        t.collider.emplace();
        t.collider->mesh = true;
        // The size is before scaling: at the scale 0.17 by 0.135 of a made bun the plane covers
        // 1.7 by 1.35 units.
        t.collider->size = {10.0f, 0.1f, 10.0f};  // the plane it is drawn on
        auto& mover = t.addBehaviour<ProductMover>();
        if (raw) {
            mover.beforeAfterMat = {{{}, {"raw"}, {}}, {{}, {"cooked"}, {}}, {{}, {"burnt"}, {}}};
            mover.money3dText = moneyText;
        }
        return t;
    }

    // The engine keeps the object; the reference is for setting it up further. The tag is what
    // other behaviours look it up by.
    GameObject& part(const std::string& name, const std::string& tag, const Vec3& at) {
        GameObject& o = world.engine.createObject(name);
        o.tag = tag;
        o.setPosition(at);
        o.renderer.emplace();
        o.collider.emplace();
        o.addSound();
        return o;
    }

    // Both templates go into the list whatever the dispenser gives; the ID picks one, so 2 gives
    // the patty.
    GameObject& dispenser(const std::string& name, const Vec3& at, int id, bool raw) {
        GameObject& o = part(name, "ingredient", at);
        auto& d = o.addBehaviour<IngredientsController>();
        d.ingredientsArray = {bun, patty};
        d.factoryID = id;
        d.needsProcess = raw;
        d.itemPick = {"pick"};
        return o;
    }

    void step(int frames = 1) { world.step(frames); }
    // Mouse button 0 goes down at `at` this frame.
    void press(const Vec3& at) {
        finger.at = at;
        finger.held = true;
        finger.pressing = true;
        step();
    }
    // Leaves the finger up or down as it was, so it carries something only after a press.
    void dragTo(const Vec3& at) {
        finger.at = at;
        step();
    }
    // The finger stays where it was last put, and that is where the item is let go.
    void lift() {
        finger.held = false;
        step();
    }
    // Press, carry and let go, one frame each.
    void dragAndDrop(const Vec3& from, const Vec3& to) {
        press(from);
        dragTo(to);
        lift();
    }

    GameObject* named(const std::string& name) { return world.engine.findByName(name); }
    std::vector<GameObject*> tagged(const std::string& tag) {
        return world.engine.findAllWithTag(tag);
    }
    std::vector<int> queue() const { return MainGameController::deliveryQueueItemsContent; }
    // This and the next two getters do not check for a missing behaviour, so they fit only objects
    // that carry it.
    IngredientsController& box(GameObject* o) { return *o->getBehaviour<IngredientsController>(); }
    GrillController& grillState() { return *grill->getBehaviour<GrillController>(); }
    TrashBinController& binState() { return *bin->getBehaviour<TrashBinController>(); }
    std::string door() { return bin->renderer->material.mainTexture.name; }
    std::string light() {
        return grill->findChild("GrillLight")->renderer->material.mainTexture.name;
    }
    // Gives the first text found, or an empty string when none is showing.
    std::string floatingText() {
        for (GameObject* o : world.engine.liveObjects()) {
            if (auto* t = o->getBehaviour<TextMeshController>()) return t->myText;
        }
        return "";
    }

    // A patty from its box onto the grill, then left until it is cooked.
    GameObject* cookedPatty() {
        dragAndDrop(kPattyBoxAt, kGrillAt);
        // Cooking takes about 150 frames, so 400 leave ample room. The failure is recorded without
        // stopping the test, and the pointer returned may then be null.
        if (world.stepUntil([&] { return grillState().isWarm; }, 400) < 0) {
            ADD_FAILURE() << "the patty never cooked";
        }
        return named("Patty");
    }
    GameObject* burntPatty() {
        cookedPatty();
        if (world.stepUntil([&] { return grillState().isOverburned; }, 600) < 0) {
            ADD_FAILURE() << "the patty never burnt";
        }
        return named("Patty");
    }
    // Worked out from the grill's starting place, so it holds as long as a test does not move the
    // grill.
    Vec3 onGrill() const { return ProductMover::grillSeat(kGrillAt); }

    // Must stay above the finger, which is built from its engine: members are initialised in the
    // order they are declared.
    GameWorld world;
    Finger finger{world.engine};
    // Not owned: these point to objects of this test's engine, set in SetUp.
    GameObject* moneyText = nullptr;
    GameObject* bun = nullptr;
    GameObject* patty = nullptr;
    GameObject* plate = nullptr;
    GameObject* grill = nullptr;
    GameObject* bin = nullptr;
    GameObject* bunBox = nullptr;
    GameObject* pattyBox = nullptr;
};

}  // namespace bunstack::testing
