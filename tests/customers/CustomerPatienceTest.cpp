// A customer's walk in, its patience and mood while seated, and its walk out.
#include <gtest/gtest.h>

#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;

namespace {

bool seated(const CustomerController& c) {
    return field(c, "isOnSeat").get<bool>();
}
bool leaving(const CustomerController& c) {
    return field(c, "isLeaving").get<bool>();
}
// Counts down in seconds; a full customer here has 30.
float patienceLeft(const CustomerController& c) {
    return field(c, "currentCustomerPatience").get<float>();
}

// A customer that has just sat down, the game scene's target rate set.
CustomerController& seatedCustomer(GameWorld& world, float seatX = -5.0f) {
    // The drain depends on the target rate, so it is set before the customer can sit down and
    // start losing patience.
    world.engine.time().setTargetFrameRate(50);
    world.step();
    CustomerController& c = world.walkIn(seatX);
    // stepUntil gives a negative number when the condition is not met in time. ADD_FAILURE is used
    // because the ASSERT macros return without a value and so need a void function.
    if (world.stepUntil([&] { return seated(c); }, 1000) < 0) ADD_FAILURE() << "never sat down";
    return c;
}

}  // namespace

TEST(CustomerWalk, ArrivesOnTheFirstFrameItsXReachesTheSeat) {
    // The last seat is not a whole number of 0.06 steps from the door, which lies near x = -11.
    // The customer takes 267 steps for the 15.97 units and stops near 5.02, just past the seat,
    // since it is not snapped back.
    for (float seatX : {-5.0f, 1.0f, 4.97f}) {
        SCOPED_TRACE(seatX);
        GameWorld world;
        world.step();
        CustomerController& c = world.walkIn(seatX);
        GameObject& body = c.gameObject();
        float lastX = body.position().x;
        int frames = 0;
        while (!seated(c) && frames < 2000) {
            EXPECT_FALSE(c.requestBubble->activeSelf());
            world.step();
            ++frames;
            const Vec3 p = body.position();
            EXPECT_NEAR(p.x - lastX, 0.06f, 1e-4f) << "3 units a second";
            EXPECT_NEAR(p.y, 0.55f, 0.125f + 1e-5f) << "bobbing below the door's height";
            // Tested on every frame in both directions, so sitting down a frame early fails as
            // well as a frame late.
            EXPECT_EQ(seated(c), p.x >= seatX) << "frame " << frames;
            lastX = p.x;
        }
        EXPECT_TRUE(c.requestBubble->activeSelf());
        EXPECT_TRUE(c.patienceBarBG->activeSelf());
        EXPECT_TRUE(c.patienceBarFG->activeSelf());
        world.step(100);
        // Exact equality is meant: one stray movement in these 100 frames would show.
        EXPECT_EQ(body.position().x, lastX) << "it stays where it arrived";
    }
    // From the door to x = 1 takes 4 s.
    GameWorld world;
    world.step();
    CustomerController& c = world.walkIn(1.0f);
    // 12 units at 3 units a second. A timeout gives a negative frame count, which is far from 4
    // and fails too.
    EXPECT_NEAR(world.stepUntil([&] { return seated(c); }, 1000) * kStep, 4.0, 2 * kStep);
}

TEST(CustomerPatience, LastsItsSecondsAtTheTargetRateWhateverTheRealRate) {
    struct Case {
        double step;
        int targetRate;
        double seconds;
    };
    // Patience lasts 1500 / targetRate seconds: 30 at 50 and 60 at 25. Halving the step only
    // doubles the frames, from 1500 to 3000, and leaves the seconds alone.
    const Case cases[] = {{0.02, 50, 30.0}, {0.01, 50, 30.0}, {0.02, 25, 60.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", target " + std::to_string(c.targetRate));
        GameWorld world;
        CustomerController& customer = seatedCustomer(world);
        // Changed only after the customer has sat down, so the walk in is the same in all three
        // cases.
        world.engine.time().setTargetFrameRate(c.targetRate);
        int frames = 0;
        while (!leaving(customer) && frames < 10000) {
            world.engine.step(c.step);
            ++frames;
        }
        EXPECT_NEAR(frames * c.step, c.seconds, 2 * c.step);
    }
}

TEST(CustomerPatience, BarShrinksAndDropsAndTheMoodTurnsAtHalf) {
    GameWorld world;
    CustomerController& c = seatedCustomer(world);
    GameObject& bar = *c.patienceBarFG;
    GameObject& body = c.gameObject();
    const Vec3 start = bar.position();

    // 30 s at 0.02 s a frame is 1500 frames; the other 100 are slack, so a customer that never
    // leaves ends the loop and fails below.
    for (int frame = 1; frame <= 1600 && !leaving(c); ++frame) {
        // The mood is set in the frame update, before this frame's drain.
        const float before = patienceLeft(c);
        world.step();
        const float left = patienceLeft(c);
        const int mood = before <= 15.0f ? 1 : 0;
        ASSERT_EQ(field(c, "moodIndex"), mood) << "with " << before << " s left";
        ASSERT_EQ(body.renderer->material.mainTexture.name, "mood" + std::to_string(mood));
        if (frame == 500) {  // 10 s of 30
            EXPECT_NEAR(left, 20.0f, 1e-3f);
            EXPECT_NEAR(bar.localScale->x, 2.0f / 3.0f, 1e-4f);
            // The bar drops 1.05 in all while its x scale goes from 1 to 0. After a third of the
            // patience that is 1.05 / 3 = 0.35, with the scale at 2/3.
            EXPECT_NEAR(bar.position().y, start.y - 0.35f, 1e-4f);
            EXPECT_NEAR(bar.position().x, start.x, 1e-4f);
            EXPECT_NEAR(bar.position().z, start.z, 1e-4f);
            EXPECT_NEAR(bar.localScale->y, 0.7f, 1e-6f);
        }
    }
    EXPECT_TRUE(leaving(c));
    EXPECT_NEAR(bar.localScale->x, 0.0f, 1e-3f);
    EXPECT_NEAR(bar.position().y, start.y - 1.05f, 1e-3f);
    EXPECT_FALSE(bar.renderer->enabled);
    EXPECT_EQ(field(c, "moodIndex"), 1) << "it walks out impatient";
}

TEST(CustomerPatience, ImpatientFromHalfItsPatienceOn) {
    struct Case {
        float left;
        int mood;
    };
    for (const Case& c : {Case{15.01f, 0}, Case{15.0f, 1}, Case{14.99f, 1}}) {
        SCOPED_TRACE(c.left);
        GameWorld world;
        CustomerController& customer = seatedCustomer(world);
        // The frame update that picks the mood still runs at time scale 0, so one step judges
        // exactly the value set here.
        world.engine.time().setTimeScale(0.0f);  // hold the drain where it is put
        setField(customer, "currentCustomerPatience", c.left);
        world.step();
        EXPECT_EQ(field(customer, "moodIndex"), c.mood);
    }
}

TEST(CustomerPatience, CandyRefillsPatienceAndBarAndCheersTheCustomerUp) {
    GameWorld world;
    CustomerController& c = seatedCustomer(world);
    GameObject& bar = *c.patienceBarFG;
    world.step(1250);  // 25 s: 5 s left
    ASSERT_EQ(field(c, "moodIndex"), 1);

    c.fillCustomerPatience();
    // Patience and bar are full at once, without a frame in between; the mood follows only on the
    // next step, where the frame update sets it.
    EXPECT_EQ(patienceLeft(c), 30.0f);
    EXPECT_EQ(bar.localScale->x, 1.0f);
    EXPECT_EQ(bar.localPosition->x, 0.0f);
    world.step();
    EXPECT_EQ(field(c, "moodIndex"), 0);
    // With the step above this makes 50 frames, or 1 s, so 29 s are left. A second drain started
    // by the refill would leave 28.
    world.step(49);
    EXPECT_NEAR(patienceLeft(c), 29.0f, 1e-3f) << "the one drain goes on";
    EXPECT_FALSE(leaving(c));
}

TEST(CustomerLeaving, LeavesOnceWalksOutAndGivesTheSeatBackAtTheWayOut) {
    GameWorld world;
    // With a single seat the customer must take index 0, the one watched below. The draft has to
    // be set before openGame.
    world.controllerDraft().availableSeatForCustomers = {true};
    MainGameController& game = world.openGame();
    ASSERT_GT(world.stepUntil([&] { return !world.liveCustomers().empty(); }, 500), 0);
    CustomerController& c = *world.liveCustomers().front();
    ASSERT_GT(world.stepUntil([&] { return seated(c); }, 500), 0);
    world.step(10);
    // The reference turns false once the object is gone, so the loop below can ask after a
    // customer that a step may remove. The plain references to its parts are used only before the
    // walk.
    const platform::ObjectRef customer = &c.gameObject();
    GameObject& barBg = *c.patienceBarBG;
    GameObject& bubble = *c.requestBubble;
    const float seatX = customer->position().x;

    // Paid and out of patience in the same frame: it leaves once.
    c.startSequence(c.leave());
    // leave() sets isLeaving before any frame has passed, so the second call can see that the
    // first is under way.
    c.startSequence(c.leave());
    EXPECT_TRUE(leaving(c));

    world.step(5);  // the bar pops to 0.8 in a tenth of a second
    EXPECT_NEAR(barBg.localScale->x, 0.8f, 1e-4f);
    EXPECT_EQ(bubble.localScale->x, 0.95f) << "the bubble waits 0.3 s";
    // 5 + 29 frames are 0.68 s, just short of the 0.7 s at which the walk begins.
    world.step(29);
    EXPECT_FALSE(barBg.activeSelf()) << "shrunk away within half a second";
    EXPECT_EQ(customer->position().x, seatX) << "it walks only after 0.7 s";

    float lastX = customer->position().x;
    while (customer && customer->position().x < 10.0f) {
        EXPECT_FALSE(game.availableSeatForCustomers[0]) << "taken until it is out, at x " << lastX;
        world.step();
        // The step may have removed the customer, and its position must not be read after that.
        if (!customer) break;
        // Two walks running together would move it 0.12 a frame.
        EXPECT_NEAR(customer->position().x - lastX, 0.06f, 1e-4f) << "one walk, not two";
        lastX = customer->position().x;
    }
    EXPECT_FALSE(customer) << "gone at the way out";
    EXPECT_TRUE(game.availableSeatForCustomers[0]);
    // It vanishes in the step that brings it to x = 10, so it was last seen no more than one 0.06
    // step before.
    EXPECT_GE(lastX, 10.0f - 0.06f - 1e-4f);
}

TEST(CustomerLeaving, PauseFreezesDrainAnimationsAndWalk) {
    GameWorld world;
    CustomerController& c = seatedCustomer(world);
    auto& time = world.engine.time();
    world.step(100);

    time.setTimeScale(0.0f);
    const float left = patienceLeft(c);
    world.step(200);
    EXPECT_EQ(patienceLeft(c), left);

    time.setTimeScale(1.0f);
    c.startSequence(c.leave());
    // 0.06 s into the pop, which takes 0.1 s, so the pause catches the bar in mid-animation.
    world.step(3);
    time.setTimeScale(0.0f);
    const float popping = c.patienceBarBG->localScale->x;
    world.step(200);
    EXPECT_EQ(c.patienceBarBG->localScale->x, popping);

    time.setTimeScale(1.0f);
    // 63 frames since leave() are 1.26 s, so it has walked for about 0.56 s, or some 1.7 units
    // from the seat at -5. It is still far from the way out at 10 and its position can be read.
    world.step(60);  // past the 0.7 s before the walk
    time.setTimeScale(0.0f);
    const float x = c.gameObject().position().x;
    world.step(200);
    EXPECT_EQ(c.gameObject().position().x, x);
}

TEST(CustomerPatience, TheBarsLastThirdIsStripedAndACandyTakesTheStripesAway) {
    GameWorld world;
    // Set on the draft before the customer is made from it, so that the plain look has a name to
    // compare with.
    world.guestDraft().patienceBarFG->renderer->material.mainTexture = {"bar"};
    CustomerController& c = seatedCustomer(world);
    const auto look = [&] { return c.patienceBarFG->renderer->material.mainTexture.name; };
    // Patience falls by 0.02 a frame, so this stops about one frame above the third. The two
    // frames after it cross 10 s and let the picture change.
    ASSERT_GE(world.stepUntil([&] { return patienceLeft(c) <= 10.02f; }, 5000), 0);
    EXPECT_EQ(look(), "bar") << "just above a third of 30 s";
    world.step(2);
    EXPECT_LE(patienceLeft(c), 10.0f);
    EXPECT_EQ(look(), "bar_low");
    c.receiveCandy();
    // No step comes between the candy and this check: the plain bar has to be back at once.
    EXPECT_EQ(look(), "bar");
}
