// The relaxed pace: customers wait half as long again, a career clock gives half as long again,
// the speed bonus is paid on the normal patience, and a relaxed win keeps its stars on the
// relaxed clock with a sign on the map's card and the end panel.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/PlaySettings.h"
#include "game/PrefsKeys.h"
#include "menus/CareerLevelSetup.h"
#include "platform/PrefsStore.h"
#include "support/GameWorld.h"
#include "support/ShippedGame.h"

using namespace bunstack;
using namespace bunstack::testing;
namespace keys = bunstack::prefs_keys;
using Game = MainGameController;

namespace {

// Serves both as the goal stored by setUpCareer and as the money a test hands the player to win at
// once.
constexpr int kGoal = 100;

// Writes the career round into the store, and has to run before openGame. It only ever switches
// the relaxed pace on: in a world that is used again, a 1 from an earlier round stays until the
// test itself sets it back.
void setUpCareer(GameWorld& world, int seconds, bool relaxed, int level = 1) {
    auto& s = world.engine.prefs();
    s.setString(keys::kGameMode, keys::kModeCareer);
    s.setInt(keys::kCareerGoalBalance, kGoal);
    s.setInt(keys::kCareerAvailableTime, seconds);
    s.setInt(keys::kCareerLevelId, level);
    s.setInt(keys::kCareerPrize, 0);
    if (relaxed) s.setInt(keys::kRelaxedPace, 1);
}

// Rounds to the nearest frame. Without the added half, a quotient such as 49.9999 would be cut to
// 49 and the test would run one frame short.
int framesFor(double seconds) {
    return static_cast<int>(seconds / kStep + 0.5);
}

}  // namespace

// Odd seconds show the rounding: 121 gives 181.5, so 182. A negative time comes back unchanged,
// and so does INT_MAX, as half again would not fit an int.
TEST(RelaxedPace, StretchesByHalfAgainRoundedUpAndStopsAtTheTop) {
    struct Case {
        int seconds;
        int relaxed;
    };
    const Case cases[] = {{0, 0},     {1, 2},     {2, 3},
                          {3, 5},     {120, 180}, {121, 182},
                          {300, 450}, {-5, -5},   {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(PlaySettings::relaxedSeconds(c.seconds), c.relaxed);
        EXPECT_EQ(PlaySettings::careerSeconds(c.seconds, true), c.relaxed);
        EXPECT_EQ(PlaySettings::careerSeconds(c.seconds, false), c.seconds);
    }
    EXPECT_FLOAT_EQ(PlaySettings::relaxedPatience(30.0f), 45.0f);
}

// toggleRelaxed returns the new state and stores it. Switching off writes a 0 and does not remove
// the key, which the fallback of -1 makes visible.
TEST(RelaxedPace, OffUntilThePlayerSwitchesItOnAndKeptUnderItsOwnKey) {
    auto store = platform::PrefsStore::openInMemory();
    EXPECT_FALSE(PlaySettings::relaxed(*store));
    EXPECT_TRUE(PlaySettings::toggleRelaxed(*store));
    EXPECT_EQ(store->getInt(keys::kRelaxedPace, -1), 1);
    EXPECT_TRUE(PlaySettings::relaxed(*store));
    EXPECT_FALSE(PlaySettings::toggleRelaxed(*store));
    EXPECT_EQ(store->getInt(keys::kRelaxedPace, -1), 0);
}

TEST(RelaxedPace, TheCareerClockGivesHalfAsLongAgainBeforeTheLoss) {
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "normal");
        GameWorld world;
        setUpCareer(world, 90, relaxed);
        world.openGame();
        world.step();
        // 90 seconds stretch to 135, shown as two minutes and fifteen.
        EXPECT_EQ(world.textOf("Clock"), relaxed ? "02 : 15" : "01 : 30");
        const double end = relaxed ? 135.0 : 90.0;
        // The clock stops the game when less than a whole second is left.
        world.step(framesFor(end - 1.5));
        EXPECT_FALSE(Game::gameIsFinished) << "a second and a half before the end";
        // This leaves about half a second on the clock, so the loss must fall between the two
        // checks.
        world.step(framesFor(1.0));
        EXPECT_TRUE(Game::gameIsFinished);
        // The loss is logged once, not again on each frame after it.
        EXPECT_EQ(world.linesContaining("Time is up!"), 1);
    }
}

TEST(RelaxedPace, CustomersWaitHalfAsLongAgainButTheBonusCountsTheNormalPatience) {
    struct Case {
        bool relaxed;
        float servedAfter;
        int bonus;
    };
    // Normal: what is left of 30 s, below zero too. Relaxed: the same, but never below zero.
    const Case cases[] = {{false, 12.5f, 18},
                          {true, 12.5f, 18},
                          {false, 40.0f, -10},
                          {true, 40.0f, 0},
                          {true, 29.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relaxed ? "relaxed" : "normal") + " after " +
                     std::to_string(c.servedAfter));
        GameWorld world;
        if (c.relaxed) world.engine.prefs().setInt(keys::kRelaxedPace, 1);
        // Has to happen on the draft before the game opens. The count of one patience line below
        // needs walkIn's customer to be the only one.
        world.controllerDraft().availableSeatForCustomers.clear();
        world.openGame();
        world.step();
        CustomerController& customer = world.walkIn();
        EXPECT_FLOAT_EQ(field(customer, "customerPatience").get<float>(),
                        c.relaxed ? 45.0f : 30.0f);
        EXPECT_EQ(world.linesContaining(c.relaxed ? "can wait for 45 seconds"
                                                  : "can wait for 30 seconds"),
                  1);
        // "Product-Plain" at $100, no drink, no upgrades owned: all above the price is the bonus.
        setField(customer, "customerNeeds", 0);
        setField(customer, "customerSideReq", -1);
        // Moving the creation time back stands in for the wait. No frames run, so a customer
        // served after 40 s at the normal pace has not left before settle is called.
        setField(customer, "creationTime", world.engine.time().time() - c.servedAfter);
        // The total is static, so the payment is measured as a difference.
        const int before = Game::totalMoneyMade;
        customer.settle();
        EXPECT_EQ(Game::totalMoneyMade - before, 100 + c.bonus);
    }
}

TEST(RelaxedPace, ASeatedCustomerLeavesWhenTheStretchedPatienceRunsOut) {
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "normal");
        GameWorld world;
        if (relaxed) world.engine.prefs().setInt(keys::kRelaxedPace, 1);
        world.controllerDraft().availableSeatForCustomers.clear();
        world.openGame();
        world.step();
        CustomerController& c = world.walkIn();
        // The wait is counted from the seat, so the walk there must be over first. A negative
        // result from stepUntil means the customer never sat down.
        ASSERT_GE(world.stepUntil([&] { return field(c, "isOnSeat").get<bool>(); }, 1000), 0);
        const int frames =
            world.stepUntil([&] { return field(c, "isLeaving").get<bool>(); }, 10000);
        // Two frames of slack cover the steps at which sitting down and leaving are noticed.
        EXPECT_NEAR(frames * kStep, relaxed ? 45.0 : 30.0, 2 * kStep);
    }
}

TEST(RelaxedPace, AWinIsMarkedRelaxedAndANormalWinTakesTheMarkAway) {
    struct Round {
        bool relaxed;
        const char* mark;  // the key's value after the win; "" when the key is absent
    };
    // A level never won relaxed has no key at all, so a default store stays as it was.
    const Round rounds[] = {{false, ""}, {true, "1"}, {true, "1"}, {false, "0"}};
    // One world serves all four rounds, so each win finds the mark left by the one before.
    GameWorld world;
    auto& store = world.engine.prefs();
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.relaxed ? "relaxed" : "normal");
        setUpCareer(world, 90, r.relaxed, 2);
        // setUpCareer does not switch the pace off, so a normal round after a relaxed one does it
        // here. In the first round the key is absent and is left that way.
        if (!r.relaxed && store.hasKey(keys::kRelaxedPace)) store.setInt(keys::kRelaxedPace, 0);
        world.openGame();
        world.step(framesFor(5));
        // Reaching the goal by hand makes the next frame the winning one, well before the 90
        // seconds are over.
        Game::totalMoneyMade = kGoal;
        world.step();
        ASSERT_TRUE(Game::gameIsFinished);
        const std::string key = keys::levelRelaxedKey(2);
        // hasKey is asked first so that a missing mark reads as "" and not as a stored 0.
        EXPECT_EQ(store.hasKey(key) ? std::to_string(store.getInt(key)) : "", r.mark);
    }
}

TEST(RelaxedPace, StarsCountTheTimeLeftOnTheClockTheWinWasPlayedOn) {
    struct Case {
        bool relaxed;
        float taken;
        int stars;
    };
    // Level 1 gives 120 s, relaxed 180 s.
    const Case cases[] = {{false, 100.0f, 1},
                          {true, 100.0f, 3},
                          {true, 130.0f, 2},
                          {true, 175.0f, 1},
                          {false, 50.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relaxed ? "relaxed " : "normal ") + std::to_string(c.taken));
        auto store = platform::PrefsStore::openInMemory();
        store->setFloat(keys::levelTimeKey(1), c.taken);
        if (c.relaxed) store->setInt(keys::levelRelaxedKey(1), 1);
        // The caller passes the normal 120 s in both cases; the level's own mark in the store
        // decides whether they are stretched.
        EXPECT_EQ(CareerLevelSetup::starsFor(CareerLevelSetup::secondsLeftAtWin(*store, 1, 120)),
                  c.stars);
    }
    auto fresh = platform::PrefsStore::openInMemory();
    // With no time stored, the result must be 0 and not the full 120 s, which would earn stars for
    // a level never won.
    EXPECT_EQ(CareerLevelSetup::secondsLeftAtWin(*fresh, 1, 120), 0.0f) << "never won: no stars";
}

TEST(RelaxedPace, TheMapsCardShowsTheSignAndTheClockAtThePaceChosen) {
    testsupport::ShippedGame game;
    auto& store = game.engine.prefs();
    // Progress, times and marks are stored before the scene opens, so the cards are built from
    // them.
    store.setInt(keys::kUserLevelAdvance, 2);
    store.setFloat(keys::levelTimeKey(1), 100.0f);
    store.setInt(keys::levelRelaxedKey(1), 1);
    store.setFloat(keys::levelTimeKey(2), 50.0f);
    store.setInt(keys::levelRelaxedKey(2), 0);
    store.setInt(keys::kRelaxedPace, 1);
    ASSERT_TRUE(game.open("LevelSelection-c#"));
    game.step(2);
    // Throws when a card is missing, because a gtest ASSERT cannot be used in a function that
    // returns a value.
    auto card = [&](const std::string& level) -> platform::GameObject& {
        platform::GameObject* o = game.engine.findByName("Level-" + level);
        if (!o) throw std::runtime_error("no card " + level);
        return *o;
    };
    struct Case {
        const char* level;
        bool sign;
        const char* stars;
    };
    // Card 1 earns three stars only on the relaxed clock, with 80 s left and not 20. Card 2 has a
    // mark of 0 and shows no sign even though the relaxed pace is switched on now, so the sign
    // follows the win and not the setting. Card 3 has no win stored.
    const Case cases[] = {{"1", true, "stars_3"}, {"2", false, "stars_3"}, {"3", false, "stars_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        platform::GameObject& o = card(c.level);
        const platform::GameObject* sign = o.findChild("RelaxedSign");
        EXPECT_EQ(sign != nullptr, c.sign);
        if (sign) {
            EXPECT_TRUE(sign->activeInHierarchy());
            EXPECT_EQ(sign->text->text, "悠闲");
        }
        EXPECT_EQ(o.findChild("Stars")->renderer->material.mainTexture.name, c.stars);
    }
    EXPECT_EQ(card("1").findChild("TimeText")->text->text, "时间 3:00") << "the relaxed clock";
}
