// The coffee maker and a raw cup on it: the drop, the brewing, the light and pour, and the brewed
// cup going back onto the machine.
#include <gtest/gtest.h>

#include <cmath>

#include "SideWorld.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

constexpr float kNear = 1e-4f;

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, kNear);
    EXPECT_NEAR(a.y, b.y, kNear);
    EXPECT_NEAR(a.z, b.z, kNear);
}

bool idle(const CoffeeMakerController& m) {
    return m.isEmpty && !m.isOn;
}

// A raw cup carried from the coffee dispenser and let go at `at`.
void brewAt(SideWorld& w, const Vec3& at) {
    w.drag(w.kCoffeeAt, at);
}

}  // namespace

TEST(CoffeeMaker, LightAndPourFollowIsOn) {
    SideWorld w;
    w.openCorner();
    EXPECT_EQ(w.lightLook(), "light_off");
    EXPECT_FALSE(w.pouring());
    w.machine->isOn = true;
    w.step();
    EXPECT_EQ(w.lightLook(), "light_on");
    EXPECT_TRUE(w.pouring());
    w.machine->isOn = false;
    w.step();
    EXPECT_EQ(w.lightLook(), "light_off");
    EXPECT_FALSE(w.pouring());
}

TEST(CoffeeMaker, CupBrewsOnTheSeatForFiveSecondsOfGameTime) {
    SideWorld w;
    w.openCorner();
    w.finger.press(w.kCoffeeAt);
    w.step();
    const Vec3 before = w.cup()->gameObject().lossyScale();
    w.finger.moveTo(w.kMachineAt + Vec3{0.5f, 0.5f, 0.0f});
    w.step();
    EXPECT_EQ(w.machineColour(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f})) << "shaded: near";
    w.letGo();

    SideRequestMover* cup = w.cup();
    ASSERT_NE(cup, nullptr);
    GameObject& o = cup->gameObject();
    EXPECT_EQ(o.parent(), &w.machine->gameObject());
    expectNear(o.position(), w.kMachineAt + SideRequestMover::kBrewingSeat);
    expectNear(o.lossyScale(), before * (2.0f / 3.0f));
    EXPECT_EQ(w.machineColour(), (platform::Color{1, 1, 1, 1}));
    EXPECT_FALSE(w.machine->isEmpty);
    EXPECT_TRUE(w.machine->isOn);
    EXPECT_TRUE(w.machine->gameObject().sound->isPlaying());
    w.step();  // the machine looks at its state before the cup brews on in a frame
    EXPECT_EQ(w.lightLook(), "light_on");
    EXPECT_TRUE(w.pouring());

    // Game time stands still: so does the brewing.
    w.engine.time().setTimeScale(0.0f);
    w.step(400);
    EXPECT_EQ(o.tag, "rawSideRequest");
    EXPECT_TRUE(w.machine->isOn);
    w.engine.time().setTimeScale(1.0f);

    // 5.0 s at 0.02 s a step: 250 steps after the drop, one of them taken before the pause.
    const int frames = w.stepUntil([&] { return o.tag == "sideRequest"; }, 400);
    EXPECT_EQ(frames, 249);
    EXPECT_EQ(o.name, "SideRequest-Coffee-RAW");
    EXPECT_EQ(o.renderer->material.mainTexture.name, "coffee_full");
    EXPECT_FALSE(w.machine->isEmpty);
    EXPECT_FALSE(w.machine->isOn);
    w.step();
    EXPECT_EQ(w.lightLook(), "light_off");
    EXPECT_FALSE(w.pouring());
}

TEST(CoffeeMaker, RawCupLetGoAwayOrOnABusyMachineIsLost) {
    SideWorld w;
    w.openCorner();
    brewAt(w, w.kMachineAt + Vec3{1.0f, 0.0f, 0.0f});  // the edge of the drop circle
    EXPECT_EQ(w.cup(), nullptr);
    EXPECT_TRUE(idle(*w.machine));

    w.step(50);
    brewAt(w, w.kMachineAt);
    ASSERT_NE(w.cup(), nullptr);
    w.step(50);
    // A second cup carried over the busy machine shades it; let go there, it is lost and the
    // shade goes.
    w.finger.press(w.kCoffeeAt);
    w.step();
    w.finger.moveTo(w.kMachineAt);
    w.step();
    int cups = 0;
    for (GameObject* o : w.engine.findAllWithTag("rawSideRequest"))
        cups += o->name == "SideRequest-Coffee-RAW" ? 1 : 0;
    EXPECT_EQ(cups, 2);
    w.letGo();
    EXPECT_EQ(w.engine.findAllWithTag("rawSideRequest").size(), 1u);
    EXPECT_EQ(w.machineColour(), (platform::Color{1, 1, 1, 1}));
    EXPECT_FALSE(w.machine->isEmpty);
}

TEST(CoffeeMaker, BrewedCupWithNoOneToTakeItReturnsOrGoes) {
    SideWorld w;
    w.openCorner();
    brewAt(w, w.kMachineAt);
    w.step(260);
    ASSERT_EQ(w.cup()->gameObject().tag, "sideRequest");

    // A customer far off: the cup goes back onto the machine and can be picked up again.
    CustomerController& far = w.walkIn(-5.0f);
    const Vec3 seat = w.kMachineAt + SideRequestMover::kBrewingSeat;
    w.drag(seat, {0.0f, 2.0f, 0.0f});
    w.step();
    GameObject& o = w.cup()->gameObject();
    EXPECT_EQ(o.tag, "sideRequest");
    EXPECT_EQ(o.parent(), &w.machine->gameObject());
    expectNear(o.position(), w.kMachineAt + SideRequestMover::kWaitingSeat);
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);
    EXPECT_FALSE(w.machine->isEmpty);

    w.finger.press(w.kMachineAt + SideRequestMover::kWaitingSeat);
    w.step();
    EXPECT_TRUE(IngredientsController::itemIsInHand) << "picked up again";
    EXPECT_EQ(o.tag, "deliverySideRequest");
    EXPECT_TRUE(SideRequestsController::canDeliverSideRequest);

    // With no customer left in the scene it is thrown away and the machine is free.
    w.engine.destroy(&far.gameObject());
    w.letGo();
    EXPECT_EQ(w.cup(), nullptr);
    EXPECT_TRUE(idle(*w.machine));
    EXPECT_FALSE(SideRequestsController::canDeliverSideRequest);

    brewAt(w, w.kMachineAt);
    EXPECT_NE(w.cup(), nullptr) << "the free machine takes the next cup";
}

// Mended: a brewed cup put back kept its drag, so the next press carried it off with the new
// item; and waiting on the machine it shaded the machine whenever anything was carried, a shade
// that stayed once the hand was free. Only the cup in the hand shades the machine now.
TEST(CoffeeMaker, ABrewedCupPutBackWaitsThereAndShadesNothing) {
    SideWorld w;
    w.openCorner();
    w.walkIn(-5.0f);
    brewAt(w, w.kMachineAt);
    w.step(260);
    const Vec3 seat = w.kMachineAt + SideRequestMover::kBrewingSeat;
    w.drag(seat, {0.0f, 2.0f, 0.0f});
    GameObject& cup = w.cup()->gameObject();
    const Vec3 waiting = w.kMachineAt + SideRequestMover::kWaitingSeat;
    expectNear(cup.position(), waiting);

    // The very next frame a cola is taken and carried past the machine.
    w.finger.press(w.kColaAt);
    w.step();
    for (const Vec3& at : {w.kMachineAt, Vec3{0.0f, 2.0f, 0.0f}}) {
        w.finger.moveTo(at);
        w.step();
        expectNear(cup.position(), waiting);
        EXPECT_EQ(cup.tag, "sideRequest");
        EXPECT_FLOAT_EQ(w.machineColour().r, 1.0f);
    }
    w.letGo();
    w.step();
    expectNear(cup.position(), waiting);
    EXPECT_FLOAT_EQ(w.machineColour().r, 1.0f) << "no hand, no shade";

    // The raw cup in the hand still shades the machine it is near.
    w.engine.destroy(&cup);
    w.machine->isEmpty = true;
    w.step(60);
    w.finger.press(w.kCoffeeAt);
    w.step();
    w.finger.moveTo(w.kMachineAt);
    w.step();
    EXPECT_FLOAT_EQ(w.machineColour().r, 0.5f);
    w.letGo();
    EXPECT_FLOAT_EQ(w.machineColour().r, 1.0f);
}
