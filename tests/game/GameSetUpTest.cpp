// Setting a game up from the saved mode, and the shared state every new game starts from.
#include <gtest/gtest.h>

#include <functional>

#include "game/PrefsKeys.h"
#include "support/GameWorld.h"

using namespace bunstack;
using namespace bunstack::testing;
namespace keys = bunstack::prefs_keys;
using Game = MainGameController;

namespace {

// Checks what opening a game does to its state: the settings it takes from the store, the statics
// it clears, the upgrades it shows and the plate flag it keeps up to date. The controller's state
// is static and outlives a game, so the tests first plant leftovers that differ from the expected
// result, then call openGame and look at what changed. In the mode table, a row's function fills
// the store and the remaining fields are what the game must hold afterwards.
struct ModeCase {
    const char* name;
    std::function<void(platform::PrefsStore&)> store;
    std::string mode;
    int goal;
    bool candy;
    int gameTime;
    int availableTime;
};

// Candy is passed as a plain number because the stored value matters: 1 allows it, while 0 and 2
// both leave it off.
void career(platform::PrefsStore& s, int goal, int seconds, int candy) {
    s.setString(keys::kGameMode, keys::kModeCareer);
    s.setInt(keys::kCareerGoalBalance, goal);
    s.setInt(keys::kCareerAvailableTime, seconds);
    s.setInt(keys::kCanUseCandy, candy);
}

}  // namespace

TEST(GameSetUp, ModeGoalClockAndCandyComeFromTheStore) {
    // What an earlier game left behind; an unknown mode must leave it alone.
    constexpr int kOldGoal = 4242;
    constexpr int kOldClock = -7;
    // Freeplay sets the clock to 0 and allows candy even when a career level left 0 in the store.
    // Career takes goal, time and candy from the store, with missing keys counting as 0, but does
    // not touch gameTime while setting up, so -7 is still there. The unknown mode ignores the
    // stored 300 and 90: goal, candy and clock keep their old values and availableTime is 0.
    const ModeCase cases[] = {
        {"first run", [](auto&) {}, "FREEPLAY", 500, true, 0, 0},
        {"freeplay after a career level",
         [](auto& s) {
             career(s, 300, 90, 0);
             s.setString(keys::kGameMode, keys::kModeFreeplay);
         },
         "FREEPLAY", 500, true, 0, 0},
        {"career", [](auto& s) { career(s, 300, 90, 1); }, "CAREER", 300, true, kOldClock, 90},
        {"career without candy", [](auto& s) { career(s, 300, 90, 0); }, "CAREER", 300, false,
         kOldClock, 90},
        {"career candy stored as 2", [](auto& s) { career(s, 300, 90, 2); }, "CAREER", 300, false,
         kOldClock, 90},
        {"career with no level keys",
         [](auto& s) { s.setString(keys::kGameMode, keys::kModeCareer); }, "CAREER", 0, false,
         kOldClock, 0},
        {"unknown mode",
         [](auto& s) {
             career(s, 300, 90, 0);
             s.setString(keys::kGameMode, "ARCADE");
         },
         "ARCADE", kOldGoal, true, kOldClock, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        c.store(world.engine.prefs());
        // Planted just before opening, so that a value the game fails to set shows up as 4242 or
        // -7 instead of passing by chance.
        Game::requiredBalance = kOldGoal;
        Game::canUseCandy = true;
        Game::gameTime = kOldClock;
        Game& game = world.openGame();
        EXPECT_EQ(Game::gameMode, c.mode);
        EXPECT_EQ(Game::requiredBalance, c.goal);
        EXPECT_EQ(Game::canUseCandy, c.candy);
        EXPECT_EQ(Game::gameTime, c.gameTime);
        EXPECT_EQ(field(game, "availableTime"), c.availableTime);
        // 50 frames a second match the 0.02 s step used for counting frames in these tests.
        EXPECT_EQ(world.engine.time().targetFrameRate(), 50);
    }
}

TEST(GameSetUp, NewGameStartsWithAnEmptyPlateNoMoneyAndFreeSeats) {
    GameWorld world;
    Game::slotState = 3;
    Game::deliveryQueueIsFull = true;
    Game::deliveryQueueItems = 4;
    Game::deliveryQueueItemsContent = {1, 3, 4, 2};
    Game::totalMoneyMade = 77;
    Game::gameIsFinished = true;
    // The draft is the controller before the game opens. Two seats are marked as taken to show
    // that a new game frees them whatever the scene says.
    world.controllerDraft().availableSeatForCustomers = {false, true, false, true};

    Game& game = world.openGame();

    EXPECT_EQ(Game::slotState, 0);
    EXPECT_EQ(Game::maxSlotState, 6);
    EXPECT_FALSE(Game::deliveryQueueIsFull);
    EXPECT_EQ(Game::deliveryQueueItems, 0);
    EXPECT_TRUE(Game::deliveryQueueItemsContent.empty());
    EXPECT_EQ(Game::totalMoneyMade, 0);
    EXPECT_FALSE(Game::gameIsFinished);
    EXPECT_EQ(game.availableSeatForCustomers, std::vector<bool>(4, true));
    EXPECT_FALSE(world.part("EndPanel/Next").activeSelf());
    // No customer may come at once; the delay of 11 is the number of seconds between arrivals.
    EXPECT_EQ(field(game, "canCreateNewCustomer"), false);
    EXPECT_EQ(field(game, "delay"), 11);
}

TEST(GameSetUp, UpgradesShowOnlyWhatWasBought) {
    GameWorld world;
    auto& store = world.engine.prefs();
    store.setInt(keys::shopItemKey(1), 1);
    store.setInt(keys::shopItemKey(3), 2);  // only 1 means owned
    // Item numbers start at 1 and the list at 0, so entry 1 is the upgrade of item 2, which was
    // not bought.
    Game& draft = world.controllerDraft();
    // A plant shown by mistake in the scene is hidden when it was not bought.
    draft.additionalItems[1]->setActive(true);
    draft.additionalItems.push_back(nullptr);  // an empty entry is passed over

    world.openGame();

    EXPECT_TRUE(world.part("Upgrade-1").activeSelf());
    EXPECT_FALSE(world.part("Upgrade-2").activeSelf());
    EXPECT_FALSE(world.part("Upgrade-3").activeSelf());
}

TEST(GameSetUp, PlateFullFlagFollowsTheCountOnTheNextFrame) {
    GameWorld world;
    world.openGame();
    world.step();
    Game::deliveryQueueItems = 6;
    // Writing the count does not move the flag; it is worked out during a frame, so code that runs
    // before then still sees the old answer.
    EXPECT_FALSE(Game::deliveryQueueIsFull);
    world.step();
    EXPECT_TRUE(Game::deliveryQueueIsFull);
    // Dropping to 5, one below the six places, must clear the flag again: it follows the count
    // both ways and does not stay set.
    Game::deliveryQueueItems = 5;
    world.step();
    EXPECT_FALSE(Game::deliveryQueueIsFull);
}
