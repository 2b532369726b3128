// The end panel's numbers: a win shows the money against the goal, the time left, the stars
// lit one by one and the prize; a loss how far short the money was; the last level its own end.
#include <gtest/gtest.h>

#include <string>

#include "game/MainGameController.h"
#include "intro/IntroGame.h"
#include "platform/GameObject.h"

namespace {

using bunstack::MainGameController;
using bunstack::testing::IntroGame;

// A missing object or one without a renderer gives an empty name, which matches neither star
// texture, so a lost star counts as unlit here and fails the exact comparison in the star-by-star
// test.
std::string starLook(IntroGame& g, int star) {
    std::string name = "Star-";
    name += std::to_string(star);
    const platform::GameObject* o = g.named(name);
    return o && o->renderer ? o->renderer->material.mainTexture.name : std::string();
}

int starsLit(IntroGame& g) {
    int lit = 0;
    for (int star = 1; star <= 3; ++star)
        lit += starLook(g, star) == "star_full";
    return lit;
}

}  // namespace

TEST(EndPanelReport, AWinShowsItsNumbersAndLightsTheStarsOneByOne) {
    IntroGame g(false);
    g.career(3, 100, 140, 80);
    ASSERT_TRUE(g.open());
    g.step(2);
    // Writing the static total stands in for sales: 150 against a goal of 100 wins within the next
    // two frames, with the clock still reading 140 s as 02 : 20.
    MainGameController::totalMoneyMade = 150;
    g.step(2);
    ASSERT_TRUE(g.shown("EndGamePanel"));
    EXPECT_EQ(g.text("MoneyLine"), "赚到 $150 / 目标 $100");
    EXPECT_EQ(g.text("TimeLine"), "剩余时间 " + g.text("TimeText"));
    EXPECT_EQ(g.text("TimeText"), "02 : 20");
    EXPECT_EQ(g.text("PrizeLine"), "奖励 +$80 已存入");
    EXPECT_TRUE(g.shown("PrizeNote"));
    EXPECT_EQ(g.text("PrizeNote"), "只有奖励存入金钱, 本局收入不计入")
        << "the takings are not added to the player's money";
    // No frame is stepped between the switch and the read, so a panel already on screen has to
    // change its text at once.
    g.game.engine.setLanguage("en");
    EXPECT_EQ(g.text("PrizeNote"), "Only the prize is added, not the takings");
    g.game.engine.setLanguage("zh");
    EXPECT_FALSE(g.shown("CareerEnd"));
    EXPECT_EQ(starsLit(g), 0);
    int seen = 0;
    for (int frame = 0; frame < 100; ++frame) {
        g.step();
        const int lit = starsLit(g);
        // Compares with the frame before: going from 0 to 2 lit stars in a single step fails,
        // while frames with no change pass.
        EXPECT_LE(lit, seen + 1) << "one star at a time";
        seen = lit;
    }
    EXPECT_EQ(seen, 3) << "won with more than 60 s left";
}

// Each star earned is lit, and no more, after all their delays.
TEST(EndPanelReport, LightsTheStarsEarnedAndNoMore) {
    const struct {
        int seconds;
        // The win comes a few frames after opening, so the level's seconds are almost exactly the
        // time left that decides the stars.
        int stars;
    } cases[] = {{20, 1}, {50, 2}, {140, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        IntroGame g(false);
        g.career(3, 100, c.seconds, 80);
        ASSERT_TRUE(g.open());
        g.step(2);
        MainGameController::totalMoneyMade = 150;
        // Long enough for every star delay to run out, so a star still empty was not earned.
        g.step(200);
        ASSERT_TRUE(g.shown("EndGamePanel"));
        for (int star = 1; star <= 3; ++star) {
            EXPECT_EQ(starLook(g, star), star <= c.stars ? "star_full" : "star_empty") << star;
        }
    }
}

TEST(EndPanelReport, ALossSaysHowFarShortTheMoneyWas) {
    IntroGame g(false);
    g.career(2, 350, 1, 60);
    ASSERT_TRUE(g.open());
    // The total is static and could hold another test's money; zero makes the shortfall the whole
    // goal, 350 - 0.
    MainGameController::totalMoneyMade = 0;
    // Outlasts the one-second level, so time runs out with the goal unmet.
    g.step(60);
    ASSERT_TRUE(g.shown("EndGamePanel"));
    EXPECT_EQ(g.text("MoneyLine"), "赚到 $0 / 目标 $350");
    EXPECT_EQ(g.text("TimeLine"), "时间到!");
    EXPECT_EQ(g.text("PrizeLine"), "还差 $350 就达到目标了");
    EXPECT_FALSE(g.shown("Star-1"));
    EXPECT_FALSE(g.shown("PrizeNote"));
}

TEST(EndPanelReport, WinningTheLastLevelEndsTheCareer) {
    IntroGame g(false);
    g.career(24, 100, 300, 500);
    ASSERT_TRUE(g.open());
    g.step(2);
    // Exactly the goal, which already counts as a win.
    MainGameController::totalMoneyMade = 100;
    g.step(2);
    ASSERT_TRUE(g.shown("CareerEnd"));
    EXPECT_EQ(g.text("CareerEndLine"), "恭喜! 全部 24 关都通过了");
    // The total equals the prize alone: the 100 taken in this game is left out of it.
    EXPECT_EQ(g.text("PrizeLine"), "奖励 +$500, 金钱共 $500");
    EXPECT_TRUE(g.shown("End-Next")) << "the panel keeps its buttons";
}
