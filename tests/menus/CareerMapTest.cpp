// The career map as shipped: which page it opens on, how each card shows its level, what a card
// hands to the game, and the page arrows.
#include <gtest/gtest.h>
#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#endif

#include <climits>
#include <cstdio>

#include "customers/CustomerController.h"
#include "effects/HeartBeatAnimationEffect.h"
#include "game/IntroSwitch.h"
#include "game/MainGameController.h"
#include "game/PrefsKeys.h"
#include "intro/EndPanelReport.h"
#include "intro/FirstTimeGuide.h"
#include "menus/CareerLevelSetup.h"
#include "menus/CareerMapManager.h"
#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/ShippedGame.h"

using bunstack::CareerLevelSetup;
using bunstack::CareerMapManager;
using bunstack::HeartBeatAnimationEffect;
using menutest::Finger;
namespace keys = bunstack::prefs_keys;

namespace {

class CareerMap {
public:
    // The map opened on a store that holds `advance` levels passed (none when absent).
    explicit CareerMap(std::optional<int> advance,
                       const std::function<void(platform::PrefsStore&)>& more = {},
                       std::string_view language = "zh") {
        game.engine.setLanguage(language);
        if (advance) game.engine.prefs().setInt(keys::kUserLevelAdvance, *advance);
        if (more) more(game.engine.prefs());
        game.open("LevelSelection-c#");
        finger.run(2);
    }
    CareerMapManager& map() {
        return *finger.named("MapController").getBehaviour<CareerMapManager>();
    }
    platform::GameObject& card(int level) { return finger.named("Level-" + std::to_string(level)); }
    CareerLevelSetup& setup(int level) { return *card(level).getBehaviour<CareerLevelSetup>(); }
    float holderX() { return finger.named("Pages").position().x; }
    int lines(const std::string& exact) {
        int n = 0;
        for (const auto& l : game.engine.log().lines())
            n += l == exact ? 1 : 0;
        return n;
    }

    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

TEST(CareerMap, OpensOnThePageOfTheNextLevel) {
    struct Case {
        std::optional<int> advance;
        int page;
        float holderX;
    };
    const Case cases[] = {{std::nullopt, 1, 0}, {0, 1, 0},    {7, 1, 0},  {8, 2, -20}, {15, 2, -20},
                          {16, 3, -40},         {23, 3, -40}, {24, 1, 0}, {30, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advance.value_or(-1));
        CareerMap m(c.advance);
        m.finger.seconds(0.3);  // the opening slide is quick
        EXPECT_EQ(m.map().currentHolderIndex, c.page);
        EXPECT_FLOAT_EQ(m.holderX(), c.holderX);
        EXPECT_FLOAT_EQ(m.map().masterHolderX, c.holderX);
        EXPECT_EQ(m.game.engine.time().sleepTimeout(), -1) << "the map keeps the screen awake";
        const int next = c.advance.value_or(0) + 1;
        for (int level = 1; level <= 24; ++level) {
            EXPECT_EQ(m.card(level).getBehaviour<HeartBeatAnimationEffect>()->enabled,
                      level == next)
                << "only the next level to play beats; level " << level;
        }
    }
}

// A damaged store cannot lock level 1 nor overflow the map: progress counts within 0 to 24.
TEST(CareerMap, StoredProgressOutsideTheCareerIsTakenWithinIt) {
    struct Case {
        int stored;
        int advance;
        int playable;  // levels open
        int beating;   // 0: none
    };
    const Case cases[] = {{-1, 0, 1, 1}, {INT_MIN, 0, 1, 1}, {25, 24, 24, 0}, {INT_MAX, 24, 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CareerMap m(c.stored);
        m.finger.seconds(0.3);
        EXPECT_EQ(CareerMapManager::userLevelAdvance, c.advance);
        EXPECT_EQ(m.map().currentHolderIndex, 1);
        EXPECT_EQ(m.lines("userLevelAdvance " + std::to_string(c.stored) +
                          " is outside the career (0-24); taken as " + std::to_string(c.advance)),
                  1);
        for (int level = 1; level <= 24; ++level) {
            EXPECT_EQ(m.card(level).collider->enabled, level <= c.playable) << level;
            EXPECT_EQ(m.card(level).getBehaviour<HeartBeatAnimationEffect>()->enabled,
                      level == c.beating)
                << level;
        }
    }
}

TEST(CareerMap, LockedCardsAreHalfSeenAndCannotBePicked) {
    CareerMap m(2);
    for (int level = 1; level <= 24; ++level) {
        SCOPED_TRACE(level);
        const bool playable = level <= 3;
        platform::GameObject& card = m.card(level);
        EXPECT_EQ(card.collider->enabled, playable);
        EXPECT_EQ(card.renderer->material.color.a, playable ? 1.0f : 0.5f);
        EXPECT_EQ(card.findChild("Label")->text->text, playable ? std::to_string(level) : "锁定");
        const platform::Material& stars = card.findChild("Stars")->renderer->material;
        if (!playable) {
            EXPECT_EQ(stars.mainTexture.name, "stars_0");
            EXPECT_EQ(stars.color.a, 0.5f);
        }
    }
    m.finger.tap(m.card(4).name);
    m.finger.run(30);
    EXPECT_EQ(m.game.engine.activeSceneName(), "LevelSelection-c#");
    EXPECT_FALSE(m.game.engine.prefs().hasKey(keys::kCareerLevelId));
    EXPECT_EQ(m.lines("Level-4"), 0) << "the pick went through the locked card";
}

// Each card tells its own level's goal and time, locked or not, whatever the scene's texts say.
TEST(CareerMap, EveryCardShowsItsOwnGoalAndTime) {
    CareerMap m(2);
    for (int level = 1; level <= 24; ++level) {
        SCOPED_TRACE(level);
        const CareerLevelSetup& setup = m.setup(level);
        const int time = setup.careerAvailableTime;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%d:%02d", time / 60, time % 60);
        EXPECT_EQ(m.card(level).findChild("GoalText")->text->text,
                  "目标 $" + std::to_string(setup.careerGoalBallance));
        EXPECT_EQ(m.card(level).findChild("TimeText")->text->text, std::string("时间 ") + clock);
    }
    EXPECT_EQ(m.setup(24).careerGoalBallance, 4050) << "the last level as the README has it";
    EXPECT_EQ(CareerLevelSetup::timeClock(65), "1:05");
}

TEST(CareerMap, StarsShowTheTimeLeftAtTheLastWin) {
    // Level 1 gives 120 s; the store holds the seconds the win took.
    struct Case {
        std::optional<float> took;
        const char* stars;
    };
    const Case cases[] = {{59, "stars_3"},          {60, "stars_2"},  {89.5f, "stars_2"},
                          {90, "stars_1"},          {119, "stars_1"}, {120, "stars_0"},
                          {std::nullopt, "stars_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.took.value_or(-1));
        CareerMap m(3, [&](platform::PrefsStore& s) {
            if (c.took) s.setFloat(keys::levelTimeKey(1), *c.took);
        });
        ASSERT_EQ(m.setup(1).careerAvailableTime, 120);
        EXPECT_EQ(m.card(1).findChild("Stars")->renderer->material.mainTexture.name, c.stars);
    }
}

// A won level's card shows its bests in the player's language; a level without a sane best shows
// no line, and a bad best is said once.
TEST(CareerMap, WonCardsShowTheirBests) {
    CareerMap m(3, [](platform::PrefsStore& s) {
        s.setInt(keys::bestMoneyKey(1), 379);
        s.setInt(keys::bestTimeLeftKey(1), 92);
        s.setInt(keys::bestTimeLeftKey(2), 40);
        s.setString(keys::bestMoneyKey(3), "lots");
        s.setInt(keys::bestMoneyKey(9), 500);  // locked: shows nothing
    });
    auto line = [&](int level) -> std::string {
        const platform::GameObject* best = m.card(level).findChild("BestLine");
        return best && best->text ? best->text->text : "(none)";
    };
    EXPECT_EQ(line(1), "最佳 $379, 92秒");
    EXPECT_EQ(line(2), "最佳 -, 40秒");
    EXPECT_EQ(line(3), "(none)");
    EXPECT_EQ(line(4), "(none)");
    EXPECT_EQ(line(9), "(none)");
    EXPECT_EQ(m.lines("Best-3-money holds no whole number; read as no best"), 1);

    CareerMap english(
        3,
        [](platform::PrefsStore& s) {
            s.setInt(keys::bestMoneyKey(1), 379);
            s.setInt(keys::bestTimeLeftKey(1), 92);
        },
        "en");
    const platform::GameObject* best = english.card(1).findChild("BestLine");
    ASSERT_TRUE(best && best->text);
    EXPECT_EQ(best->text->text, "Best $379, 92s");
}

TEST(CareerMap, APickedCardHandsItsLevelToTheGame) {
    CareerMap m(0, [](platform::PrefsStore& s) {
        s.setInt(keys::careerProductKey(2), 5);  // left from a level with three products
    });
    const CareerLevelSetup& level = m.setup(1);
    m.finger.tap("Level-1");
    m.finger.run();
    EXPECT_FALSE(m.map().canTap) << "the map takes no more taps";
    EXPECT_EQ(m.lines("Level-1"), 1) << "the map names what was hit";
    EXPECT_EQ(m.lines("ADShowPop"), 1);
    platform::PrefsStore& store = m.game.engine.prefs();
    EXPECT_EQ(store.getString(keys::kGameMode), "CAREER");
    EXPECT_EQ(store.getInt(keys::kCareerLevelId), 1);
    EXPECT_EQ(store.getInt(keys::kCareerPrize), level.levelPrize);
    EXPECT_EQ(store.getInt(keys::kCareerGoalBalance), level.careerGoalBallance);
    EXPECT_EQ(store.getInt(keys::kCareerAvailableTime), level.careerAvailableTime);
    EXPECT_EQ(store.getInt(keys::kCanUseCandy), level.canUseCandy ? 1 : 0);
    ASSERT_EQ(store.getInt(keys::kAvailableProducts), 2);
    EXPECT_EQ(store.getInt(keys::careerProductKey(0)), level.availableProducts[0]);
    EXPECT_EQ(store.getInt(keys::careerProductKey(1)), level.availableProducts[1]);
    EXPECT_EQ(store.getInt(keys::careerProductKey(2)), 5) << "older keys stay; the count rules";
    m.finger.seconds(0.2);
    EXPECT_EQ(m.game.engine.activeSceneName(), "LevelSelection-c#");
    m.finger.seconds(0.1);
    EXPECT_EQ(m.game.engine.activeSceneName(), "Game-c#");
}

// The web build has no SQLite: this one stands on the SQLite store's own triggers.
#ifndef __EMSCRIPTEN__
// Turns the store file into one that takes no more writes, as a full disk does.
void refuseEveryWrite(const std::string& path, bool refuse) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* sql = refuse ? "CREATE TRIGGER full1 BEFORE INSERT ON prefs BEGIN "
                               "SELECT RAISE(ABORT, 'database or disk is full'); END;"
                               "CREATE TRIGGER full2 BEFORE UPDATE ON prefs BEGIN "
                               "SELECT RAISE(ABORT, 'database or disk is full'); END;"
                             : "DROP TRIGGER full1; DROP TRIGGER full2;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A pick the store cannot save still plays the level picked, with that level's own settings,
// and the player hears once that progress cannot be saved. Once there is room again, the next
// pick is saved as usual.
TEST(CareerMap, APickThatCannotBeSavedStillPlaysThatLevel) {
    testsupport::ShippedGame game;
    platform::PrefsStore& store = game.engine.prefs();
    ASSERT_FALSE(store.inMemory());
    store.setInt(keys::kUserLevelAdvance, 23);
    store.setString(keys::kGameMode, "CAREER");  // level 1 was picked before
    store.setInt(keys::kCareerLevelId, 1);
    store.setInt(keys::kCareerGoalBalance, 300);
    store.setInt(keys::kCareerAvailableTime, 120);
    store.setInt(keys::kCanUseCandy, 1);
    store.setInt(keys::kAvailableProducts, 1);
    store.setInt(keys::careerProductKey(0), 6);
    refuseEveryWrite(store.path(), true);
    Finger finger{game.engine};
    const std::string cannotSave = "Progress cannot be saved";

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(game.open("LevelSelection-c#"));
        finger.run(2);
        finger.seconds(0.3);  // the map slides to page 3
        finger.tap("Level-24");
        finger.seconds(0.4);
        ASSERT_EQ(game.engine.activeSceneName(), "Game-c#");
        EXPECT_EQ(store.getInt(keys::kCareerLevelId), 1) << "the store kept the old pick";
        EXPECT_EQ(bunstack::MainGameController::gameMode, "CAREER");
        EXPECT_EQ(bunstack::MainGameController::requiredBalance, 4050);
        EXPECT_FALSE(bunstack::MainGameController::canUseCandy);
        finger.seconds(3);  // the first customer orders from level 24's three products
        platform::GameObject* customer = game.engine.findWithTag("customer");
        ASSERT_NE(customer, nullptr);
        const int wants = customer->getBehaviour<bunstack::CustomerController>()->customerNeeds;
        EXPECT_TRUE(wants >= 2 && wants <= 4) << wants;
        EXPECT_EQ(menutest::linesWith(game.engine, cannotSave), 1) << "said once";
    }

    // Restarting plays the same level. With room on the disk again, winning it saves level 24's
    // progress, prize and time, not the old pick's.
    finger.key(platform::Key::R, true);
    finger.run(2);
    EXPECT_EQ(bunstack::MainGameController::requiredBalance, 4050);
    refuseEveryWrite(store.path(), false);
    bunstack::MainGameController::totalMoneyMade = 4050;
    finger.run(2);
    ASSERT_TRUE(bunstack::MainGameController::gameIsFinished);
    EXPECT_EQ(store.getInt(keys::kUserLevelAdvance), 24);
    EXPECT_EQ(store.getInt(keys::kPlayerMoney), 500);
    EXPECT_TRUE(store.hasKey(keys::levelTimeKey(24)));
    EXPECT_FALSE(store.hasKey(keys::levelTimeKey(1)));

    // The next pick is saved as usual and nothing kept stands in front of it.
    ASSERT_TRUE(game.open("LevelSelection-c#"));
    finger.run(2);
    finger.tap("Level-2");
    finger.seconds(0.4);
    EXPECT_EQ(store.getInt(keys::kCareerLevelId), 2);
    EXPECT_EQ(bunstack::MainGameController::requiredBalance, 350);

    // The menu's choice of freeplay is handed over the same way: a full disk does not turn it
    // into the career game stored before.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "disk full" : "room again");
        refuseEveryWrite(store.path(), full);
        ASSERT_TRUE(game.open("Menu-c#"));
        finger.run(2);
        finger.tap("Button-01");
        finger.seconds(1.1);
        ASSERT_EQ(game.engine.activeSceneName(), "Game-c#");
        EXPECT_EQ(bunstack::MainGameController::gameMode, "FREEPLAY");
        EXPECT_EQ(store.getString(keys::kGameMode), full ? "CAREER" : "FREEPLAY");
    }
    EXPECT_EQ(menutest::linesWith(game.engine, cannotSave), 1) << "said once in the run";
}

// Mended: with the pick unsaved, the start card, the guide and the end panel read the store's
// old pick, so level 24 played under a card that said "第 1 关" and "时间: 02 : 00", with level
// 1's guided lesson, and its end panel named level 1's prize and its stars from level 1's time.
TEST(CareerMap, EveryScreenOfAGameWithAnUnsavedPickShowsTheLevelPlayed) {
    testsupport::ShippedGame game;
    bunstack::IntroSwitch::on = true;
    struct IntroOff {
        ~IntroOff() { bunstack::IntroSwitch::on = false; }
    } introOff;
    platform::PrefsStore& store = game.engine.prefs();
    store.setInt(keys::kUserLevelAdvance, 23);
    store.setString(keys::kGameMode, "CAREER");  // level 1 was picked before, never played
    store.setInt(keys::kCareerLevelId, 1);
    store.setInt(keys::kCareerPrize, 50);
    store.setInt(keys::kCareerGoalBalance, 300);
    store.setInt(keys::kCareerAvailableTime, 120);
    store.setInt(keys::kAvailableProducts, 1);
    store.setInt(keys::careerProductKey(0), 6);
    store.setFloat(keys::levelTimeKey(1), 100.0f);  // one star, were it level 1's
    refuseEveryWrite(store.path(), true);
    Finger finger{game.engine};
    ASSERT_TRUE(game.open("LevelSelection-c#"));
    finger.run(2);
    finger.seconds(0.3);
    finger.tap("Level-24");
    finger.seconds(0.4);
    ASSERT_EQ(game.engine.activeSceneName(), "Game-c#");
    finger.run(2);
    auto text = [&](const char* name) { return finger.named(name).text->text; };
    EXPECT_EQ(text("CardTitle"), "第 24 关");
    EXPECT_EQ(text("CardClock"), "时间: 05 : 00");
    EXPECT_EQ(text("CardPrize"), "奖励: $500");
    EXPECT_FALSE(bunstack::MainGameController::doorHeld) << "no guided level-1 game";

    finger.tap("StartCard");
    finger.seconds(3);
    const auto* guide = finger.named("Guide").getBehaviour<bunstack::FirstTimeGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->step, "") << "the first customer walks in unguided";
    ASSERT_NE(game.engine.findWithTag("customer"), nullptr);

    // Won at once, its saving refused too: what the panel shows is level 24's.
    bunstack::MainGameController::totalMoneyMade = 4050;
    finger.seconds(3);
    const auto* panel = finger.named("EndGamePanel").getBehaviour<bunstack::EndPanelReport>();
    ASSERT_TRUE(panel && panel->won);
    EXPECT_EQ(panel->starsEarned, 3);
    EXPECT_EQ(text("CareerEndLine"), "恭喜! 全部 24 关都通过了");
    EXPECT_EQ(text("PrizeLine"), "奖励 +$500 未能保存")
        << "the player is told the win was not kept";
    EXPECT_EQ(store.getInt(keys::kCareerLevelId), 1) << "the store still holds the old pick";
}

#endif

TEST(CareerMap, ACardWithNoProductsWritesACountOfNone) {
    CareerMap m(0, [](platform::PrefsStore& s) { s.setInt(keys::careerProductKey(0), 4); });
    m.setup(1).availableProducts.clear();
    m.finger.tap("Level-1");
    m.finger.run();
    platform::PrefsStore& store = m.game.engine.prefs();
    EXPECT_TRUE(store.hasKey(keys::kAvailableProducts));
    EXPECT_EQ(store.getInt(keys::kAvailableProducts, -1), 0);
    EXPECT_EQ(store.getInt(keys::careerProductKey(0)), 4);
    EXPECT_EQ(store.getInt(keys::kCareerLevelId), 1);
}

TEST(CareerMap, ArrowsTurnPagesAndTapsWaitForTheSlide) {
    CareerMap m(0);
    m.finger.tap(*m.map().arrowPrev);  // where it would be on page 1: nothing, not a pop-up
    m.finger.run(5);
    EXPECT_EQ(m.lines("ADShowPop"), 0);

    m.finger.tap("ArrowNext");
    m.finger.tap("ArrowNext");  // during the slide: ignored
    m.finger.run();
    EXPECT_FALSE(m.map().canTap);
    EXPECT_EQ(m.map().currentHolderIndex, 2);
    m.finger.seconds(0.5);
    EXPECT_TRUE(m.map().canTap);
    EXPECT_FLOAT_EQ(m.holderX(), -20.0f);
    EXPECT_EQ(m.lines("ADShowPop"), 1);
    EXPECT_EQ(m.finger.named("ArrowNext").localScale->x, 1.4f) << "the arrow's pulse is over";

    m.finger.tap("ArrowNext");
    m.finger.seconds(0.6);
    m.finger.tap(*m.map().arrowNext);  // where it would be on page 3: nothing
    m.finger.run(5);
    EXPECT_EQ(m.map().currentHolderIndex, 3);
    EXPECT_FLOAT_EQ(m.holderX(), -40.0f);
    EXPECT_EQ(m.lines("ADShowPop"), 2);

    m.finger.tap("ArrowPrev");
    m.finger.seconds(0.6);
    EXPECT_EQ(m.map().currentHolderIndex, 2);
    EXPECT_FLOAT_EQ(m.holderX(), -20.0f);
}

// An arrow shows only where there is a page to turn to, and the indicator says which page of
// how many: on opening (whichever page that is) and after each turn.
TEST(CareerMap, ArrowsShowOnlyWhereThereIsAPageAndTheIndicatorSaysWhich) {
    const auto expectPage = [](CareerMap& m, int page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(m.map().arrowPrev->activeSelf(), page > 1);
        EXPECT_EQ(m.map().arrowNext->activeSelf(), page < 3);
        EXPECT_EQ(m.finger.named("PageIndicator").text->text,
                  "第 " + std::to_string(page) + " 页, 共 3 页");
    };
    CareerMap fresh(0);
    expectPage(fresh, 1);
    fresh.finger.tap("ArrowNext");
    fresh.finger.seconds(0.6);
    expectPage(fresh, 2);
    fresh.finger.tap("ArrowNext");
    fresh.finger.seconds(0.6);
    expectPage(fresh, 3);
    EXPECT_EQ(fresh.map().arrowNext->localScale->x, 1.4f) << "hidden mid-pulse, whole";
    fresh.finger.tap("ArrowPrev");
    fresh.finger.seconds(0.6);
    expectPage(fresh, 2);

    CareerMap late(16);
    late.finger.seconds(0.3);
    expectPage(late, 3);
}

TEST(CareerMap, BackButtonReturnsToTheMenu) {
    CareerMap m(0);
    m.finger.tap("BackButton");
    m.finger.run();
    EXPECT_TRUE(m.map().canTap);
    m.finger.seconds(0.9);
    EXPECT_EQ(m.game.engine.activeSceneName(), "LevelSelection-c#");
    m.finger.seconds(0.15);
    EXPECT_EQ(m.game.engine.activeSceneName(), "Menu-c#");
}

// Found by the soak: a game paused when the screen changed to the map left the clock stopped,
// and the map took no tap.
TEST(CareerMap, AGamePausedOnTheWayOutDoesNotStopTheMap) {
    testsupport::ShippedGame game;
    game.engine.time().setTimeScale(0.0f);
    game.open("LevelSelection-c#");
    Finger finger{game.engine};
    finger.run(2);
    finger.tap("ArrowNext");
    finger.seconds(0.6);
    EXPECT_FLOAT_EQ(finger.named("Pages").position().x, -20.0f);
}

}  // namespace
