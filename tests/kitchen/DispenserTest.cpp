// Ingredient dispensers: what a press makes, the rest after each one and what blocks them.
#include "Kitchen.h"

using namespace bunstack;
using namespace bunstack::testing;

// The press is stepped for a single frame and the finger does not move, so the item is still where
// the dispenser put it, one unit nearer the camera than the box.
TEST_F(Kitchen, APressMakesOneIngredientInFrontOfTheDispenser) {
    press(kBunBoxAt);
    GameObject* made = named("Bun");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag, "deliveryQueueItem");
    EXPECT_FALSE(made->collider->enabled) << "picks pass through it";
    EXPECT_EQ(made->position(), (kBunBoxAt + Vec3{0, 0, -1}));
    EXPECT_EQ(made->localScale, (Vec3{0.17f, 0.01f, 0.135f}));
    EXPECT_EQ(field(*made->getBehaviour<ProductMover>(), "factoryID"), kBun);
    EXPECT_TRUE(IngredientsController::itemIsInHand);
    EXPECT_EQ(bunBox->sound->clip.name, "pick");

    // The hand has to be emptied first: an item still in it would keep the second dispenser from
    // making anything.
    lift();
    press(kPattyBoxAt);
    GameObject* raw = named("Patty-RAW");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->tag, "rawIngredient");
    EXPECT_TRUE(raw->collider->enabled) << "it is picked up again from the grill";
    EXPECT_TRUE(field(*raw->getBehaviour<ProductMover>(), "needsProcess").get<bool>());
}

TEST_F(Kitchen, EachDispenserRestsASecondOfGameTimeAfterEachIngredient) {
    press(kBunBoxAt);
    lift();
    press(kBunBoxAt);
    lift();
    EXPECT_EQ(tagged("deliveryQueueItem").size(), 0u) << "both buns fell beside the plate";
    EXPECT_FALSE(box(bunBox).canCreate);
    press(kPattyBoxAt);  // another dispenser is not resting
    EXPECT_NE(named("Patty-RAW"), nullptr);
    lift();

    world.engine.time().setTimeScale(0.0f);
    // At 50 frames a second this is two seconds' worth of frames, twice the rest, had time been
    // running.
    step(100);
    EXPECT_FALSE(box(bunBox).canCreate) << "paused, the rest does not run down";
    world.engine.time().setTimeScale(1.0f);
    // A rest of one second is about 50 frames and five went by between the bun and the pause, so
    // some 45 are left. A timeout gives a negative count and fails the comparison too.
    EXPECT_GT(world.stepUntil([&] { return box(bunBox).canCreate; }, 100), 40);
    press(kBunBoxAt);
    EXPECT_NE(named("Bun"), nullptr);
}

// Each block is tried on both dispensers, because a full plate stops the bun but lets a raw patty
// through, which goes to the grill first.
TEST_F(Kitchen, NothingIsMadeWhileBlocked) {
    const struct {
        const char* what;
        std::function<void()> block;
        bool bun, patty;
    } cases[] = {
        {"plate full: only raw ones", [] { MainGameController::deliveryQueueIsFull = true; }, false,
         true},
        {"game finished", [] { MainGameController::gameIsFinished = true; }, false, false},
        {"something in the hand", [] { IngredientsController::itemIsInHand = true; }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 boxes[] = {kBunBoxAt, kPattyBoxAt};
        const char* names[] = {"Bun", "Patty-RAW"};
        const bool expected[] = {c.bun, c.patty};
        for (int i = 0; i < 2; ++i) {
            finger.held = true;  // the hand stays full across the press
            step();
            c.block();
            press(boxes[i]);
            EXPECT_EQ(named(names[i]) != nullptr, expected[i]) << names[i];
            GameObject* dispenserObject = i == 0 ? bunBox : pattyBox;
            EXPECT_EQ(box(dispenserObject).canCreate, !expected[i]) << "no rest without one";
            EXPECT_EQ(dispenserObject->sound->isPlaying(), expected[i]) << "no sound either";
            lift();
            MainGameController::deliveryQueueIsFull = false;
            MainGameController::gameIsFinished = false;
            // 60 frames outlast both the one-second rest of a dispenser that did make something
            // and its 0.2 second sound, so the next round starts rested and silent.
            step(60);
        }
    }
}

// IDs count from 1 and the list holds two ingredients, so 1 and 2 are good, while 0 and 3 lie just
// outside. The create methods are called directly, so it is they that must refuse, not the press
// handling.
TEST_F(Kitchen, AnIdOutsideTheListMakesNothing) {
    for (int id : {0, 3, -1}) {
        box(bunBox).factoryID = id;
        box(bunBox).createIngredient();
        box(bunBox).createRawIngredient();
        EXPECT_EQ(named("Bun"), nullptr) << id;
        EXPECT_EQ(named("Patty-RAW"), nullptr) << id;
        EXPECT_TRUE(box(bunBox).canCreate) << id;
        EXPECT_FALSE(IngredientsController::itemIsInHand) << id;
    }
}
