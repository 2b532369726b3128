// The clock, the money texts and how a game ends: career loss, career win with its saved
// progress, and the freeplay goal.
#include <gtest/gtest.h>
#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#endif

#include <climits>
#include <string>

#include "game/PrefsKeys.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

using namespace bunstack;
using namespace bunstack::testing;
namespace keys = bunstack::prefs_keys;
using Game = MainGameController;

namespace {

// Plays whole games in a simulated world and checks the clock, the money and goal texts, the end
// panel, the sounds and the saved progress. A test that needs a certain mode or level writes it to
// the prefs store first, then opens the game, then steps frames, because the game takes its
// settings from the store when it opens. Money is planted in the controller's static fields, and
// the next step makes the game react to it. Career wins are followed into the store, including
// stored values out of range, a full purse and a store that refuses a write.
constexpr int kGoal = 100;

// Call this before openGame, since the goal and the time limit are taken from the store at that
// point. The goal is fixed at kGoal, so a test wins by setting totalMoneyMade to 100.
void setUpCareer(GameWorld& world, int seconds, int level = 1, int prize = 0) {
    auto& s = world.engine.prefs();
    s.setString(keys::kGameMode, keys::kModeCareer);
    s.setInt(keys::kCareerGoalBalance, kGoal);
    s.setInt(keys::kCareerAvailableTime, seconds);
    s.setInt(keys::kCareerLevelId, level);
    s.setInt(keys::kCareerPrize, prize);
}

int framesFor(double seconds) {
    // The cast cuts off, so half a frame is added first: 0.3 s over a step of 0.02 s can come out
    // just under 15 and must still give 15 frames.
    return static_cast<int>(seconds / kStep + 0.5);
}

std::string clipOf(GameWorld& world) {
    return world.gameObject().sound->clip.name;
}

// The list is returned by value, so a snapshot taken early keeps its entries while the game goes
// on writing to the store.
std::vector<platform::PrefsStore::Entry> saved(GameWorld& world) {
    return world.engine.prefs().list();
}

// Entries are compared position by position, so two snapshots match only when the store lists the
// same entries in the same order.
bool sameEntries(const std::vector<platform::PrefsStore::Entry>& a,
                 const std::vector<platform::PrefsStore::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(GameClock, ShowsWholeSecondsRoundedUpAndCountsCutOff) {
    struct Case {
        const char* mode;
        int limit;
        int frames;
        const char* text;
        int gameTime;
    };
    // The text rounds up and gameTime cuts off towards zero. At 65.4 s of freeplay the text shows
    // 66 s as 01 : 06 while gameTime is 65. In career the time left is used: 90 - 0.2 = 89.8 shows
    // as 01 : 30 and counts as 89. With a limit of -61, one frame leaves -61.02, which becomes -61
    // both ways, and both minutes and seconds carry the sign.
    const Case cases[] = {
        {"FREEPLAY", 0, 15, "00 : 01", 0},     // t = 0.3
        {"FREEPLAY", 0, 50, "00 : 01", 1},     // t = 1.0 exactly
        {"FREEPLAY", 0, 3270, "01 : 06", 65},  // t = 65.4
        {"CAREER", 90, 10, "01 : 30", 89},     // t = 0.2
        {"CAREER", 90, 50, "01 : 29", 89},     // t = 1.0
        {"CAREER", 90, 1550, "00 : 59", 59},   // t = 31
        // A stored limit below zero is used as it is; the clock shows the signs.
        {"CAREER", -5, 1, "00 : -05", -5},
        {"CAREER", -61, 1, "-01 : -01", -61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.limit) + " after " +
                     std::to_string(c.frames) + " frames");
        GameWorld world;
        if (std::string(c.mode) == "CAREER") {
            setUpCareer(world, c.limit);
        } else {
            world.engine.prefs().setString(keys::kGameMode, c.mode);
        }
        world.openGame();
        world.step(c.frames);
        EXPECT_EQ(world.textOf("Clock"), c.text);
        EXPECT_EQ(Game::gameTime, c.gameTime);
    }
}

TEST(GameClock, UnknownModeShowsNoClockAndNeverEnds) {
    GameWorld world;
    world.engine.prefs().setString(keys::kGameMode, "ARCADE");
    // Both statics are planted because an unknown mode leaves them as they are. A goal of 0 is
    // already met by the starting money of 0, so a check of the money alone would end this game at
    // once.
    Game::gameTime = 0;
    Game::requiredBalance = 0;
    world.openGame();
    world.step(framesFor(20));
    EXPECT_EQ(world.textOf("Clock"), "");
    EXPECT_EQ(Game::gameTime, 0);
    EXPECT_FALSE(Game::gameIsFinished);
    EXPECT_FALSE(world.liveCustomers().empty()) << "customers still come";
}

TEST(GameClock, MoneyAndGoalTexts) {
    GameWorld world;
    world.openGame();
    world.step();
    EXPECT_EQ(world.textOf("Money"), "$0");
    EXPECT_EQ(world.textOf("Goal"), "$500");
    // The text is rewritten by a frame, not by the assignment, so a step has to follow before the
    // new amount can be read.
    Game::totalMoneyMade = -15;  // one thing thrown away
    world.step();
    EXPECT_EQ(world.textOf("Money"), "$-15");
}

TEST(CareerGame, LostWhenTheTimeRunsOutBelowTheGoal) {
    GameWorld world;
    setUpCareer(world, 60);
    world.openGame();
    // Taken after the game has opened, so that only what the loss itself might write can make a
    // difference.
    const auto before = saved(world);

    // The cap of 70 s lies beyond the 60 s limit, so a game that fails to end stops the test here
    // instead of stepping on for good.
    const int frames = world.stepUntil([] { return Game::gameIsFinished; }, framesFor(70));
    ASSERT_GT(frames, 0);
    // The loss comes when the whole seconds left reach 0, not when the time left does. After 59.00
    // s one second is left and play goes on; after 59.02 s the 0.98 s left cuts off to 0, while
    // the clock rounds it up to 00 : 01.
    EXPECT_NEAR(world.engine.time().timeSinceSceneLoadExact(), 59.0 + kStep, 1e-6)
        << "lost on the first frame with more than 59 s gone";
    EXPECT_EQ(world.textOf("Clock"), "00 : 01");
    EXPECT_EQ(world.linesContaining("Time is up! You have failed :("), 1);
    EXPECT_TRUE(world.part("EndPanel").activeSelf());
    EXPECT_EQ(world.part("EndPanel/Status").renderer->material.mainTexture.name, "lost");
    EXPECT_FALSE(world.part("EndPanel/Next").activeSelf());
    EXPECT_EQ(clipOf(world), "time_up");
    EXPECT_TRUE(sameEntries(saved(world), before)) << "a lost game saves nothing";

    // Log lines pile up over the whole run, so an unchanged count later on means that nobody
    // arrived in between.
    const int customers = world.linesContaining(" would like a ");
    world.step(framesFor(2));
    EXPECT_EQ(clipOf(world), "lose");
    // Customers come 11 s apart, so 30 s would bring at least two more if the game were still
    // running.
    world.step(framesFor(30));
    EXPECT_EQ(world.textOf("Clock"), "00 : 01") << "the clock stops";
    EXPECT_EQ(world.linesContaining(" would like a "), customers) << "nobody comes any more";
    EXPECT_EQ(world.linesContaining("Time is up!"), 1);
}

TEST(CareerGame, WinSavesProgressPrizeAndTime) {
    struct Case {
        int level;
        int advance;
        int advanceAfter;
    };
    // Progress moves by one level at most, and only when the level won is the furthest.
    const Case cases[] = {{1, 0, 1}, {1, 1, 1}, {3, 0, 1}, {3, 2, 3}, {1, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with progress " +
                     std::to_string(c.advance));
        GameWorld world;
        setUpCareer(world, 90, c.level, 100);
        auto& store = world.engine.prefs();
        store.setInt(keys::kUserLevelAdvance, c.advance);
        store.setInt(keys::kPlayerMoney, 50);
        // Planting 3.0 shows that the saved time is the latest one and not the best: the 5.02 s of
        // this win replaces it.
        store.setFloat(keys::levelTimeKey(c.level), 3.0f);  // a better time, overwritten anyway
        world.openGame();

        // Five seconds are 250 frames; the winning frame comes after them, which is where the
        // extra kStep in the saved time comes from.
        world.step(framesFor(5));
        ASSERT_FALSE(Game::gameIsFinished);
        Game::totalMoneyMade = kGoal;  // exactly the goal is enough
        world.step();

        EXPECT_TRUE(Game::gameIsFinished);
        EXPECT_EQ(world.linesContaining("Wow, You beat the level! :)"), 1);
        // Progress goes up by one when the level won is above it. Level 3 with progress 0
        // therefore gives 1 and not 3, and level 1 with progress 5 leaves 5.
        EXPECT_EQ(store.getInt(keys::kUserLevelAdvance), c.advanceAfter);
        EXPECT_EQ(store.getInt(keys::kPlayerMoney), 150);
        // What is saved is the time used, 5.02 s, not the 84.98 s left. The tolerance is wider
        // than for the scene clock because the store holds a float.
        EXPECT_NEAR(store.getFloat(keys::levelTimeKey(c.level)), 5.0 + kStep, 1e-4);
        EXPECT_TRUE(world.part("EndPanel").activeSelf());
        EXPECT_EQ(world.part("EndPanel/Status").renderer->material.mainTexture.name, "won");
        EXPECT_TRUE(world.part("EndPanel/Next").activeSelf());
        EXPECT_EQ(clipOf(world), "win");
        // The goal stays met on these later frames, so paying again on any of them would take the
        // money from 150 to 250.
        world.step(framesFor(3));
        EXPECT_EQ(store.getInt(keys::kPlayerMoney), 150) << "the prize is paid once";
    }
}

// The store may hold anything; the career only takes levels 1 to 24 and progress 0 to 24. A
// level outside still pays its prize, but writes no progress and no time.
TEST(CareerGame, StoredValuesOutsideTheCareerAreTakenWithinIt) {
    struct Case {
        int level;
        int advance;
        int advanceAfter;
        bool timeSaved;
    };
    // A progress of -1 counts as 0 before the step up, so it becomes 1; adding to the raw value
    // would give 0. With INT_MAX the level is not above the progress, so nothing is added and
    // nothing overflows. In the last row even a negative progress stays as stored, because a level
    // outside the range does not write it.
    const Case cases[] = {
        {1, -1, 1, true},              // a negative progress is none yet
        {24, INT_MAX, INT_MAX, true},  // every level won already; nothing to raise
        {25, 0, 0, false},
        {0, 3, 3, false},
        {-3, -5, -5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with progress " +
                     std::to_string(c.advance));
        GameWorld world;
        setUpCareer(world, 90, c.level, 100);
        auto& store = world.engine.prefs();
        store.setInt(keys::kUserLevelAdvance, c.advance);
        store.setInt(keys::kPlayerMoney, 50);
        world.openGame();
        Game::totalMoneyMade = kGoal;
        world.step();
        ASSERT_TRUE(Game::gameIsFinished);
        EXPECT_EQ(store.getInt(keys::kUserLevelAdvance), c.advanceAfter);
        EXPECT_EQ(store.getInt(keys::kPlayerMoney), 150);
        EXPECT_EQ(store.hasKey(keys::levelTimeKey(c.level)), c.timeSaved);
        EXPECT_EQ(world.linesContaining("is not a career level (1-24)"), c.timeSaved ? 0 : 1);
        // Looks through the whole store for keys that start with "Level-", so a time written under
        // some other level's key is noticed too.
        for (const auto& entry : store.list()) {
            EXPECT_TRUE(c.timeSaved || entry.key.rfind("Level-", 0) != 0) << entry.key;
        }
    }
}

TEST(CareerGame, PrizeStopsAtTheTopOfTheMoneyRange) {
    struct Case {
        int money;
        int prize;
        int after;
    };
    // The first two sums would pass INT_MAX and are held there. The third lands on it exactly,
    // which checks the edge where nothing has to be cut.
    const Case cases[] = {
        {INT_MAX - 30, 100, INT_MAX}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 100, 100, INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " + " + std::to_string(c.prize));
        GameWorld world;
        setUpCareer(world, 90, 1, c.prize);
        world.engine.prefs().setInt(keys::kPlayerMoney, c.money);
        world.openGame();
        Game::totalMoneyMade = kGoal;
        world.step();
        ASSERT_TRUE(Game::gameIsFinished);
        EXPECT_EQ(world.engine.prefs().getInt(keys::kPlayerMoney), c.after);
    }
}

// The web build has no SQLite: this one stands on the SQLite store's own triggers.
#ifndef __EMSCRIPTEN__
// A store file that refuses to save one key, the way a full disk may refuse the last write.
std::string refusingStoreFile(const testsupport::TempDir& temp, const std::string& refusedKey) {
    const std::string path = temp.file("prefs.sqlite");
    platform::PrefsStore::open(path, nullptr).reset();  // the store makes its table
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The WHEN clause limits the refusal to one key, so the other writes of a win go through
    // first. In SQLite, ABORT undoes just the failing statement and leaves earlier ones of the
    // same transaction standing, so the store has to take those back itself.
    const std::string refuse =
        "WHEN NEW.key = '" + refusedKey + "' BEGIN SELECT RAISE(ABORT, 'no room for it'); END;";
    // Two triggers are needed because a key may be new or already there. Each ends in its own
    // semicolon, so a single sqlite3_exec call can run both.
    const std::string sql = "CREATE TRIGGER refuseNew BEFORE INSERT ON prefs " + refuse +
                            "CREATE TRIGGER refuseChange BEFORE UPDATE ON prefs " + refuse;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
    return path;
}

TEST(CareerGame, AWinThatCannotBeSavedWhollyKeepsNoneOfIt) {
    const testsupport::TempDir temp;
    const std::string path = refusingStoreFile(temp, keys::levelTimeKey(2));  // saved last
    GameWorld world;
    // The store's messages go to the engine's log, which is where linesContaining looks for them.
    // The store is swapped before setUpCareer and before the reference to it is taken, so both
    // work on the refusing file.
    world.engine.setPrefs(platform::PrefsStore::open(
        path, [&](const std::string& line) { world.engine.log().write(line); }));
    setUpCareer(world, 90, 2, 100);
    auto& store = world.engine.prefs();
    // A store held in memory would not have the triggers, and the test would then prove nothing.
    ASSERT_FALSE(store.inMemory());
    store.setInt(keys::kUserLevelAdvance, 1);
    store.setInt(keys::kPlayerMoney, 50);
    world.openGame();
    Game::totalMoneyMade = kGoal;
    world.step();

    ASSERT_TRUE(Game::gameIsFinished);
    EXPECT_EQ(world.linesContaining("none of them was saved"), 1);
    // A saved win would have left progress 2 and money 150; the old 1 and 50 show that the writes
    // before the refused one were undone.
    EXPECT_EQ(store.getInt(keys::kUserLevelAdvance), 1);
    EXPECT_EQ(store.getInt(keys::kPlayerMoney), 50);
    EXPECT_FALSE(store.hasKey(keys::levelTimeKey(2)));
}

#endif

// Reaching the goal on the frame the last second runs out used to let the game run on with the
// clock below zero; the money was made in time, so it is a win.
TEST(CareerGame, GoalReachedAsTheLastSecondRunsOutIsAWin) {
    GameWorld world;
    setUpCareer(world, 60);
    world.openGame();
    // After exactly 59 s one whole second is left, so the game is still open; the next frame
    // leaves 0.98 s and meets the goal and the end of time together.
    world.step(framesFor(59));
    ASSERT_FALSE(Game::gameIsFinished);
    Game::totalMoneyMade = kGoal;
    world.step();  // now less than one second is left
    EXPECT_EQ(Game::gameTime, 0);
    EXPECT_TRUE(Game::gameIsFinished);
    EXPECT_EQ(world.linesContaining("Wow, You beat the level! :)"), 1);
    EXPECT_EQ(world.linesContaining("Time is up!"), 0);
    world.step(framesFor(5));
    EXPECT_EQ(world.textOf("Clock"), "00 : 01");
}

TEST(FreeplayGame, ReachingTheGoalCheersEveryFrameButPlayGoesOn) {
    GameWorld world;
    world.openGame();
    world.step(framesFor(3));
    // Freeplay's goal is 500 here when the store names no mode, so this meets it exactly.
    Game::totalMoneyMade = 500;
    world.step(3);
    EXPECT_EQ(world.linesContaining("Wow, You beat the goal in freeplay mode."), 3);
    EXPECT_EQ(clipOf(world), "win");
    EXPECT_FALSE(Game::gameIsFinished);
    EXPECT_FALSE(world.part("EndPanel").activeSelf());
    const auto customers = world.liveCustomers().size();
    // Twelve seconds is longer than the 11 s between customers, so at least one more is due.
    world.step(framesFor(12));
    EXPECT_GT(world.liveCustomers().size(), customers) << "customers keep coming";
}
