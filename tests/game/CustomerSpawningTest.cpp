// Customers coming in: the cadence, the seats and who gets which.
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"
#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
using Game = MainGameController;

namespace {

// Every new customer writes exactly one of these lines.
int arrivals(GameWorld& world) {
    // Counts log lines and not live customers, so the total does not fall when somebody leaves.
    return world.linesContaining(" would like a ") + world.linesContaining(" only wants a drink!");
}

// Steps for `seconds` of game time; returns the scene time of each customer's creation.
std::vector<double> arrivalTimes(GameWorld& world, double seconds) {
    std::vector<double> times;
    // Starts from the present count, so customers who came before the call are not reported.
    int seen = arrivals(world);
    // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
    // division lands just under a whole number.
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) {
        world.step();
        // Adds one time per new line, so two customers in the same step would give two equal times
        // and not hide each other.
        for (int now = arrivals(world); seen < now; ++seen)
            times.push_back(world.engine.time().timeSinceSceneLoadExact());
    }
    return times;
}

}  // namespace

TEST(CustomerSpawning, FirstAfterTwoSecondsThenElevenApartUntilTheSeatsAreFull) {
    GameWorld world;
    world.guestDraft().customerPatience = 300;  // nobody leaves during the test
    world.openGame();

    const auto times = arrivalTimes(world, 80);

    // Arrivals fall near 2, 13, 24 and 35 s. A fifth would be due at about 46 s, well inside the
    // 80 s. Fatal, because times[0] is read next.
    ASSERT_EQ(times.size(), 4u) << "one customer per seat, and no more";
    EXPECT_GT(times[0], 2.0);
    // The waits end on frames, so a few steps of slack are allowed, though being early is not.
    EXPECT_LE(times[0], 2.0 + 3 * kStep);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 11.0 - 1e-9) << "customer " << i;
        EXPECT_LE(times[i] - times[i - 1], 11.0 + 3 * kStep) << "customer " << i;
    }
}

TEST(CustomerSpawning, PermissionWaitsForAFreeSeatAndTheCustomerGetsThatSeat) {
    GameWorld world;
    world.controllerDraft().availableSeatForCustomers = {true, true, true};
    Game& game = world.openGame();
    // Closed after the game has opened, so the opening wait runs out with no seat to give.
    game.availableSeatForCustomers = {false, false, false};

    world.step(static_cast<int>(30 / kStep));
    ASSERT_EQ(arrivals(world), 0);
    // The wait is over and the permission is held, unspent, for as long as no seat is free.
    EXPECT_EQ(field(game, "canCreateNewCustomer"), true);

    game.availableSeatForCustomers[1] = true;
    // One step is enough because the permission was already there, and seat 1 is the only choice,
    // so no random draw can change the outcome.
    world.step();
    const auto customers = world.liveCustomers();
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0]->mySeat, 1);
    EXPECT_EQ(customers[0]->destination, game.seatPositions[1]);
    EXPECT_FALSE(game.availableSeatForCustomers[1]);
    EXPECT_EQ(field(game, "canCreateNewCustomer"), false);
}

TEST(CustomerSpawning, NoSeatIsEverSharedAndOneIsFreeOnlyOnceItsCustomerHasWalkedOut) {
    GameWorld world;
    // A fixed seed makes the run repeatable, since the seats are drawn at random.
    world.engine.random().setSeed(5);
    // Short patience and just two seats make the seats change hands often. At one customer every
    // 11 s, 150 s have room for at most 14, and the test asks for 8.
    world.guestDraft().customerPatience = 4;
    world.controllerDraft().availableSeatForCustomers = {true, true};
    Game& game = world.openGame();

    for (int frame = 0; frame < static_cast<int>(150 / kStep); ++frame) {
        world.step();
        std::set<int> taken;
        for (const CustomerController* c : world.liveCustomers()) {
            // insert() reports false in .second when the seat is already in the set, that is, when
            // another live customer has it.
            ASSERT_TRUE(taken.insert(c->mySeat).second) << "two customers on seat " << c->mySeat;
            ASSERT_FALSE(game.availableSeatForCustomers[static_cast<std::size_t>(c->mySeat)])
                << "seat " << c->mySeat << " free while its customer is still in the room";
        }
    }
    // Several rounds of customers came and went.
    EXPECT_GE(arrivals(world), 8);
}

TEST(CustomerSpawning, PauseStopsTheOpeningWaitAndTheDelay) {
    GameWorld world;
    world.guestDraft().customerPatience = 300;
    world.openGame();
    auto& time = world.engine.time();

    time.setTimeScale(0.0f);
    world.step(500);
    EXPECT_EQ(arrivals(world), 0);

    time.setTimeScale(1.0f);
    const int firstAfter = world.stepUntil([&] { return arrivals(world) == 1; }, 1000);
    // The full two seconds still lie ahead after the pause, so none of the 500 paused steps
    // counted toward the wait.
    EXPECT_NEAR(firstAfter * kStep, 2.0, 3 * kStep);
    const double first = time.timeSinceSceneLoadExact();

    // Puts the second pause 5 s into the 11 s delay, so a delay that is already running is tested
    // as well.
    world.step(static_cast<int>(5 / kStep));
    time.setTimeScale(0.0f);
    world.step(1000);
    EXPECT_EQ(arrivals(world), 1);
    time.setTimeScale(1.0f);
    ASSERT_GT(world.stepUntil([&] { return arrivals(world) == 2; }, 1000), 0);
    // Both times are scene times, which stand still with the game, so the gap stays 11 s despite
    // the 1000 paused steps.
    EXPECT_NEAR(time.timeSinceSceneLoadExact() - first, 11.0, 3 * kStep);
}

TEST(CustomerSpawning, RandomDrawsComeSeatThenLookThenTheCustomersOwn) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        GameWorld world;
        GameObject& patient = world.makeCustomer("Patient");
        patient.getBehaviour<CustomerController>()->customerPatience = 45;
        world.controllerDraft().customers = {world.guest, &patient};
        world.openGame();
        // Seeded after opening, so draws made while the game opens cannot shift the sequence.
        world.engine.random().setSeed(seed);
        // A second generator with the same seed replays the draws in the order the game must make
        // them. The upper bound is exclusive: range(0, 4) gives seats 0 to 3 and range(0, 2) gives
        // look 0 or 1. A draw added or swapped in the game would make the values differ.
        platform::Random expected(seed);
        const int seat = expected.range(0, 4);
        const int look = expected.range(0, 2);
        const int name = expected.range(100, 10000);

        ASSERT_GT(world.stepUntil([&] { return arrivals(world) == 1; }, 200), 0);
        const auto customers = world.liveCustomers();
        ASSERT_EQ(customers.size(), 1u);
        EXPECT_EQ(customers[0]->mySeat, seat);
        // The two looks are told apart by their patience: 30 for the usual guest, 45 for the one
        // made above.
        EXPECT_EQ(customers[0]->customerPatience, look == 0 ? 30.0f : 45.0f);
        EXPECT_EQ(customers[0]->gameObject().name, "Customer_" + std::to_string(name));
    }
}

TEST(CustomerSpawning, NobodyComesWithoutALookOrAPlaceForEverySeat) {
    struct Case {
        const char* name;
        // Breaks one thing in the controller's draft; it runs before openGame(), so the game
        // starts with the fault in place.
        std::function<void(GameWorld&, Game&)> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"no customer looks", [](GameWorld&, Game& g) { g.customers.clear(); },
         "the customers list is empty"},
        {"fewer positions than seats", [](GameWorld&, Game& g) { g.seatPositions.resize(2); },
         "seatPositions has fewer entries"},
        {"a look that is no customer", [](GameWorld& w, Game& g) { g.customers = {w.products[0]}; },
         "made no customer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        c.spoil(world, world.controllerDraft());
        Game& game = world.openGame();
        world.step(static_cast<int>(30 / kStep));
        EXPECT_TRUE(world.liveCustomers().empty());
        // A failed attempt must not use up a seat: all four are still free after 30 s.
        EXPECT_EQ(game.availableSeatForCustomers, std::vector<bool>(4, true));
        // At least one, since the warning may be repeated with further attempts.
        EXPECT_GE(world.linesContaining(c.warning), 1);
    }
}
