// The card before every game: it holds the game's time until the player taps it, says what the
// level asks, and its back key goes back. Headless runs without --intro never show it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "customers/CustomerController.h"
#include "game/MainGameController.h"
#include "intro/IntroGame.h"
#include "platform/Camera.h"
#include "platform/PrefsStore.h"
#include "support/GameWorld.h"

namespace {

using bunstack::CustomerController;
using bunstack::MainGameController;
using bunstack::testing::field;
using bunstack::testing::IntroGame;

constexpr int kCardFrames = 100;
// A tap goes down on its frame and comes up on the next, where the card takes it.
const std::string kTapTheCard = std::to_string(kCardFrames) + " tap @StartCard\n";

int customers(IntroGame& g) {
    return static_cast<int>(g.game.engine.findAllWithTag("customer").size());
}

}  // namespace

TEST(StartCard, RunsWithoutIntroStartAtOnce) {
    IntroGame g(false);
    g.career();
    ASSERT_TRUE(g.open());
    g.step(60);
    EXPECT_FALSE(g.shown("StartCard"));
    EXPECT_FALSE(g.shown("GuideHand"));
    EXPECT_FALSE(MainGameController::waitsForStart);
    EXPECT_FLOAT_EQ(g.game.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(g.text("TimeText"), "01 : 59");
}

// The clock, the customers, the patience and the saved time are as if the game began at the tap:
// the same seed plays out the same after the tap as a game without a card does from its start.
// Mended: the door's 2 s wait ran from under the card, so customers came a frame early against
// the clock, with a frame's less patience (level 13, seed 1: $1837 with the card, $1836 without).
TEST(StartCard, TheGameBeginsAtTheTap) {
    constexpr int kPlayed = 1500;
    IntroGame plain(false);
    plain.career(2);  // a level without a guide
    ASSERT_TRUE(plain.open());

    IntroGame carded(true);
    carded.career(2);
    ASSERT_TRUE(carded.open());
    carded.play(kTapTheCard);
    carded.step(kCardFrames);
    EXPECT_TRUE(carded.shown("StartCard"));
    EXPECT_TRUE(MainGameController::waitsForStart);
    EXPECT_EQ(carded.text("TimeText"), "02 : 00");
    EXPECT_EQ(customers(carded), 0);
    EXPECT_DOUBLE_EQ(carded.game.engine.time().timeSinceSceneLoadExact(), 0.0);
    carded.step(1);  // the tap comes up
    EXPECT_FALSE(carded.shown("StartCard"));

    auto patience = [](IntroGame& g) {
        std::vector<float> left;
        for (platform::GameObject* c : g.game.engine.findAllWithTag("customer"))
            left.push_back(field(*c->getBehaviour<CustomerController>(), "currentCustomerPatience")
                               .get<float>());
        return left;
    };
    for (int frame = 1; frame <= kPlayed; ++frame) {
        plain.step();
        carded.step();
        ASSERT_EQ(patience(carded), patience(plain)) << "frame " << frame << " after the start";
    }
    EXPECT_EQ(carded.log(), plain.log());
    EXPECT_EQ(carded.text("TimeText"), plain.text("TimeText"));
    EXPECT_EQ(carded.text("MoneyText"), plain.text("MoneyText"));
    EXPECT_DOUBLE_EQ(carded.game.engine.time().timeSinceSceneLoadExact(),
                     plain.game.engine.time().timeSinceSceneLoadExact());
}

TEST(StartCard, SaysWhatTheGameAsks) {
    struct Case {
        bool career;
        const char* title;
        const char* goal;
        const char* clock;
        const char* prize;
        bool stars;
    };
    const Case cases[] = {
        {true, "第 3 关", "目标: 赚到 $400", "时间: 02 : 20", "奖励: $80", true},
        {false, "自由模式", "目标: 赚到 $10000", "时钟从 00 : 00 向上计时, 没有时间限制",
         "想玩多久就玩多久", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        IntroGame g(true);
        if (c.career) {
            g.career(3, 400, 140, 80);
        } else {
            g.freeplay();
        }
        ASSERT_TRUE(g.open());
        g.step(5);
        EXPECT_EQ(g.text("CardTitle"), c.title);
        EXPECT_EQ(g.text("CardGoal"), c.goal);
        EXPECT_EQ(g.text("CardClock"), c.clock);
        EXPECT_EQ(g.text("CardPrize"), c.prize);
        EXPECT_EQ(g.shown("CardStars-3"), c.stars);
        EXPECT_EQ(g.shown("CardStars-1"), c.stars);
        EXPECT_EQ(g.text("CardTap"), "点击开始");
    }
}

// The level's bests show on a line of their own, only once the level has one, in the player's
// language; a damaged best is no best.
TEST(StartCard, ShowsTheLevelsBestsOnceItHasThem) {
    namespace keys = bunstack::prefs_keys;
    struct Case {
        const char* language;
        std::optional<int> money;
        std::optional<int> timeLeft;
        const char* line;  // empty: no line
    };
    const Case cases[] = {
        {"zh", std::nullopt, std::nullopt, ""},
        {"zh", 341, 92, "你的最佳: 赚到 $341, 剩余 92 秒"},
        {"en", 341, 92, "Your best: $341 made, 92 s left"},
        {"en", 341, std::nullopt, "Your best: $341 made, - s left"},
        {"en", -7, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.line);
        IntroGame g(true);
        g.career(3, 400, 140, 80);
        platform::PrefsStore& store = g.game.engine.prefs();
        if (c.money) store.setInt(keys::bestMoneyKey(3), *c.money);
        if (c.timeLeft) store.setInt(keys::bestTimeLeftKey(3), *c.timeLeft);
        store.setInt(keys::bestMoneyKey(2), 999);  // another level's
        g.game.engine.setLanguage(c.language);
        ASSERT_TRUE(g.open());
        g.step(5);
        EXPECT_EQ(g.shown("CardBest"), *c.line != '\0');
        EXPECT_EQ(g.text("CardBest"), c.line);
        EXPECT_EQ(g.text("CardPrize"),
                  c.language == std::string("en") ? "Prize: $80" : "奖励: $80");
    }
    IntroGame g(true);
    g.freeplay();
    g.game.engine.prefs().setInt(keys::bestMoneyKey(0), 5);
    ASSERT_TRUE(g.open());
    g.step(5);
    EXPECT_FALSE(g.named("CardBest"));
}

TEST(StartCard, TheClockShowsMinutesAndSecondsInTwoDigits) {
    const struct {
        int seconds;
        const char* clock;
    } cases[] = {{59, "时间: 00 : 59"},  {60, "时间: 01 : 00"},  {130, "时间: 02 : 10"},
                 {190, "时间: 03 : 10"}, {250, "时间: 04 : 10"}, {600, "时间: 10 : 00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        IntroGame g(true);
        g.career(2, 350, c.seconds, 60);
        ASSERT_TRUE(g.open());
        g.step(2);
        EXPECT_EQ(g.text("CardClock"), c.clock);
    }
}

TEST(StartCard, BackKeyLeavesForTheMapOrTheMenuAndNothingPauses) {
    struct Case {
        bool career;
        const char* scene;
    };
    for (const Case& c : {Case{true, "LevelSelection-c#"}, Case{false, "Menu-c#"}}) {
        SCOPED_TRACE(c.scene);
        IntroGame g(true);
        if (c.career) {
            g.career(2);
        } else {
            g.freeplay();
        }
        ASSERT_TRUE(g.open());
        g.play("10 key escape\n");
        g.step(12);
        EXPECT_EQ(g.game.engine.activeSceneName(), c.scene);
        for (const std::string& line : g.log())
            EXPECT_NE(line, "Game in Paused...");
    }
}

TEST(StartCard, PauseKeysWaitOnTheCardAndARestartShowsItAgain) {
    IntroGame g(true);
    g.career(2);
    ASSERT_TRUE(g.open());
    g.play("5 key p\n20 tap @StartCard\n70 key r\n");
    g.step(10);
    EXPECT_FALSE(g.shown("PausePanel"));
    g.step(50);
    EXPECT_FALSE(g.shown("StartCard"));
    EXPECT_FLOAT_EQ(g.game.engine.time().timeScale(), 1.0f);
    g.step(12);
    EXPECT_TRUE(g.shown("StartCard"));
    EXPECT_TRUE(MainGameController::waitsForStart);
    EXPECT_FLOAT_EQ(g.game.engine.time().timeScale(), 0.0f);
}

// On a screen wider than the stage the corner pause button shows beside the card, outside its
// reach: a tap on it pauses nothing, and the card's tap then starts a game that runs.
TEST(StartCard, ThePauseButtonBesideTheCardPausesNothing) {
    IntroGame g(true);
    g.career(2);
    ASSERT_TRUE(g.open());
    g.game.engine.camera().setScreenSize(2400, 1080);
    g.play("5 tap @PauseBtn\n20 tap @StartCard\n");
    g.step(10);
    const platform::Camera& camera = g.game.engine.camera();
    const auto under = g.game.engine.raycast(
        camera.screenPointToRay(camera.worldToScreen(g.named("PauseBtn")->position())));
    ASSERT_TRUE(under);
    ASSERT_EQ(under->object, g.named("PauseBtn")) << "the button lies outside the card";
    EXPECT_FALSE(g.shown("PausePanel"));
    EXPECT_TRUE(g.shown("StartCard"));
    g.step(62);
    EXPECT_FALSE(g.shown("StartCard"));
    EXPECT_FALSE(g.shown("PausePanel"));
    EXPECT_FLOAT_EQ(g.game.engine.time().timeScale(), 1.0f);
    EXPECT_NEAR(g.game.engine.time().timeSinceSceneLoadExact(), 1.0, 0.05);
}
