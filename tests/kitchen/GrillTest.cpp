// Cooking on the grill, keeping warm and burning, the drag from the grill to the plate, and
// throwing a burnt patty into the bin.
#include "Kitchen.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

// Reads a bool of the object's ProductMover by field name. The object must carry that behaviour,
// as the pointer is not checked.
bool flag(const GameObject* o, const char* name) {
    return field(*o->getBehaviour<ProductMover>(), name).get<bool>();
}

}  // namespace

// The same round is played at two frame rates to show that both times are game seconds and not
// frame counts: 3 and 5 seconds are 150 and 250 frames at 50 a second, 180 and 300 at 60. Just the
// two counting loops run at the tested rate; the helpers step the world at its own.
TEST_F(Kitchen, APattyCooksInThreeSecondsThenBurnsAfterFiveWithAFreeHand) {
    for (int rate : {50, 60}) {
        SCOPED_TRACE(rate);
        const double frame = 1.0 / rate;
        dragAndDrop(kPattyBoxAt, kGrillAt);
        GameObject* raw = named("Patty-RAW");
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(raw->parent(), grill);
        EXPECT_EQ(raw->position(), onGrill());
        EXPECT_EQ(grill->sound->clip.name, "sizzle");
        EXPECT_FALSE(grillState().isEmpty);
        // The log keeps the lines of the earlier round, so the count is taken as a difference.
        const int before = world.linesContaining("Time to OverBurn: ");

        int cookFrames = 0;
        // The limit of 1000 frames ends the loop if the patty never cooks; the count then misses
        // the expected one and the test fails instead of hanging.
        while (!grillState().isWarm && cookFrames < 1000) {
            world.engine.step(frame);
            ++cookFrames;
        }
        EXPECT_NEAR(cookFrames, 3 * rate, 1);
        GameObject* cooked = named("Patty");
        ASSERT_NE(cooked, nullptr) << "the -RAW is gone from its name";
        EXPECT_EQ(cooked->tag, "ingredient");
        EXPECT_EQ(cooked->renderer->material.mainTexture.name, "cooked");
        step();
        EXPECT_EQ(light(), "light_on");

        int warmFrames = 0;
        while (!grillState().isOverburned && warmFrames < 1000) {
            world.engine.step(frame);
            ++warmFrames;
        }
        EXPECT_NEAR(warmFrames, 5 * rate, 1);
        // One line is logged for each frame of the keep-warm count, hence the same number as the
        // frames.
        EXPECT_NEAR(world.linesContaining("Time to OverBurn: ") - before, 5 * rate, 1);
        EXPECT_EQ(cooked->tag, "overburnedIngredient");
        EXPECT_EQ(cooked->renderer->material.mainTexture.name, "burnt");
        EXPECT_TRUE(flag(cooked, "isOverburned"));
        step();
        EXPECT_EQ(light(), "light_burnt");

        // The burnt patty keeps the grill: a new raw one is thrown away.
        step(60);
        dragAndDrop(kPattyBoxAt, kGrillAt);
        EXPECT_EQ(named("Patty-RAW"), nullptr);
        EXPECT_FLOAT_EQ(grill->renderer->material.color.r, 1.0f);
        // The patty is destroyed directly, not through the bin, so the grill's state is put back
        // by hand. Otherwise the next round would find the grill taken and its raw patty would be
        // thrown away.
        world.engine.destroy(cooked);
        grillState().isEmpty = true;
        grillState().isOverburned = false;
        grillState().isOn = false;
        step(60);
    }
}

TEST_F(Kitchen, PausedNothingCooksOrBurns) {
    dragAndDrop(kPattyBoxAt, kGrillAt);
    world.engine.time().setTimeScale(0.0f);
    // 500 frames are ten seconds at 50 a second, longer than cooking and keeping warm together.
    step(500);
    EXPECT_FALSE(grillState().isWarm);
    world.engine.time().setTimeScale(1.0f);
    // This presses the patty box again, but the pause also held the box's rest, so no second patty
    // is made and the helper just waits for the first one.
    cookedPatty();
    world.engine.time().setTimeScale(0.0f);
    step(500);
    EXPECT_FALSE(grillState().isOverburned);
    EXPECT_TRUE(grillState().isWarm);
}

TEST_F(Kitchen, TheKeepWarmCountStandsStillWhileAnythingIsInTheHand) {
    GameObject* cooked = cookedPatty();
    step(100);  // two of the five seconds
    // Three units above the box the finger touches nothing, and holding it down keeps the hand
    // flagged as full through the frames that follow.
    finger.at = kBunBoxAt + Vec3{0, 3, 0};
    finger.held = true;
    IngredientsController::itemIsInHand = true;
    step(1000);
    EXPECT_FALSE(grillState().isOverburned) << "a full hand holds the count";
    const int lines = world.linesContaining("Time to OverBurn: ");
    lift();
    // Of the 250 frames in five seconds 100 were used before the hand was filled, so about 150
    // remain. Had the count run on during the 1000 frames, or started afresh, the figure would be
    // near 0 or 250; the lower bound catches the first.
    EXPECT_GT(world.stepUntil([&] { return grillState().isOverburned; }, 1000), 140)
        << "three seconds were left";
    EXPECT_GT(world.linesContaining("Time to OverBurn: "), lines);
    EXPECT_EQ(cooked->tag, "overburnedIngredient");
}

TEST_F(Kitchen, ACookedPattyLandsWithinOneOfThePlateElseGoesBackToTheGrill) {
    GameObject* cooked = cookedPatty();
    step(60);
    dragAndDrop(onGrill(), kPlateAt + Vec3{0, 3, 0});
    EXPECT_EQ(cooked->position(), onGrill());
    EXPECT_EQ(cooked->parent(), grill);
    EXPECT_TRUE(grillState().isWarm) << "still cooked, the grill still taken";
    step(2);

    // On the carry plane, exactly 1.0 from the plate still lands.
    plate->setPosition({kPlateAt.x, kPlateAt.y, -0.5f});
    // Carried things move at z -0.5. With the plate left at z 0, an offset of 1.0 would measure
    // about 1.12 and miss. A patty taken from the grill lands at exactly 1.0, unlike an item fresh
    // from a dispenser, which must be closer than that.
    dragAndDrop(onGrill(), plate->position() + Vec3{1.0f, 0, 0});
    EXPECT_EQ(cooked->tag, "deliveryQueueItem");
    EXPECT_EQ(queue(), std::vector<int>{kPatty});
    EXPECT_EQ(cooked->parent(), plate);
    EXPECT_FALSE(cooked->collider->enabled);
    EXPECT_TRUE(grillState().isEmpty);
    EXPECT_EQ(world.linesContaining("Landed on Plate in: "), 1);

    // On the plate it never burns, though its count still runs out.
    step(400);
    // 400 frames are eight seconds, more than the five of the keep-warm count.
    EXPECT_EQ(cooked->tag, "deliveryQueueItem");
    EXPECT_FALSE(grillState().isOverburned);
}

TEST_F(Kitchen, ACookedPattyLandsBetweenTwoBunsInTheQueue) {
    dragAndDrop(kBunBoxAt, kPlateAt);
    cookedPatty();
    // The wait must stay well under the 250 frames of the keep-warm count, or the patty would burn
    // before it is taken.
    step(60);
    dragAndDrop(onGrill(), kPlateAt);
    step(60);
    dragAndDrop(kBunBoxAt, kPlateAt);
    EXPECT_EQ(queue(), (std::vector<int>{kBun, kPatty, kBun}));
}

TEST_F(Kitchen, NeitherCookedNorBurntCanBeTakenWithTheHandOrThePlateFull) {
    GameObject* cooked = cookedPatty();
    MainGameController::deliveryQueueIsFull = true;
    dragAndDrop(onGrill(), kPlateAt);
    EXPECT_EQ(cooked->tag, "ingredient");
    EXPECT_EQ(cooked->position(), onGrill());
    MainGameController::deliveryQueueIsFull = false;
    // The grill is already warm, so the helper's first wait ends at once and the second one runs
    // out the keep-warm count.
    burntPatty();
    MainGameController::deliveryQueueIsFull = true;
    // A full plate holds back even a burnt patty bound for the bin, so no money is taken.
    dragAndDrop(onGrill(), kBinAt);
    EXPECT_NE(named("Patty"), nullptr);
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
}

TEST_F(Kitchen, ABurntPattyThrownInTheBinCostsFifteenAndFreesTheGrill) {
    GameObject* burnt = burntPatty();
    step(2);
    press(onGrill());
    // Half a unit up and half a unit of depth, from the carry plane to the bin, make a distance of
    // about 0.71, inside the reach of 1.0. Three units up is well outside it.
    dragTo(kBinAt + Vec3{0, 0.5f, 0});
    EXPECT_EQ(door(), "trash_open") << "open while it is within reach";
    dragTo(kBinAt + Vec3{0, 3, 0});
    EXPECT_EQ(door(), "trash_closed");
    lift();
    EXPECT_EQ(burnt->position(), onGrill()) << "let go away from the bin, it goes back";
    EXPECT_EQ(MainGameController::totalMoneyMade, 0);
    step(2);

    // On the carry plane, exactly 1.0 from the bin still counts.
    bin->setPosition({kBinAt.x, kBinAt.y, -0.5f});
    dragAndDrop(onGrill(), bin->position() + Vec3{1.0f, 0, 0});
    EXPECT_EQ(named("Patty"), nullptr);
    EXPECT_EQ(MainGameController::totalMoneyMade, -15) << "money may go below 0";
    EXPECT_EQ(floatingText(), "- $15");
    GameObject* text = nullptr;
    for (GameObject* o : world.engine.liveObjects())
        if (o->getBehaviour<TextMeshController>()) text = o;
    ASSERT_NE(text, nullptr);
    // The text is placed 0.8 nearer the camera than the bin, measured from where the bin stands
    // now, after its move.
    EXPECT_EQ(text->position(), (bin->position() + Vec3{0, 0, -0.8f}));
    EXPECT_EQ(bin->sound->clip.name, "trash");
    EXPECT_TRUE(grillState().isEmpty);
    EXPECT_FALSE(grillState().isOverburned);

    step(60);
    dragAndDrop(kPattyBoxAt, kGrillAt);
    EXPECT_NE(named("Patty-RAW"), nullptr) << "the free grill takes a new one";
    step();
    EXPECT_EQ(light(), "light_off");
}

// Mended: a patty put back on the grill kept its drag, so a press on a dispenser in the very
// next frame carried it off its seat with the new item, and the grill stayed taken.
TEST_F(Kitchen, APattyPutBackOnTheGrillStaysThereWhenTheNextPressComesAtOnce) {
    for (bool burnt : {false, true}) {
        SCOPED_TRACE(burnt ? "burnt" : "cooked");
        GameObject* mine = burnt ? burntPatty() : cookedPatty();
        // These frames are allowed before the patty is taken, but none may be added between the
        // lift and the press on the bun box below: the case under test is a press in the very next
        // frame.
        step(2);
        press(onGrill());
        dragTo(kPlateAt + Vec3{0, 3, 0});
        lift();
        ASSERT_EQ(mine->position(), onGrill());
        press(kBunBoxAt);
        dragTo(kPlateAt + Vec3{0, 2, 0});
        dragTo(kPlateAt);
        lift();
        EXPECT_EQ(mine->position(), onGrill());
        EXPECT_EQ(mine->parent(), grill);
        EXPECT_EQ(queue(), std::vector<int>{kBun}) << "the bun went onto the plate alone";
        step(60);

        // It still goes where it belongs, and frees the grill.
        dragAndDrop(onGrill(), burnt ? kBinAt : kPlateAt);
        EXPECT_TRUE(grillState().isEmpty);
        step(60);
        // The cooked round leaves a bun and a patty on the plate. The counter, the queue and the
        // objects are separate, so all three are cleared, or the burnt round would not find its
        // bun alone in the queue. The burnt round comes last and needs no clearing.
        if (!burnt) {
            MainGameController::deliveryQueueItems = 0;
            MainGameController::deliveryQueueItemsContent.clear();
            for (GameObject* o : tagged("deliveryQueueItem"))
                world.engine.destroy(o);
            step();
        }
    }
}
