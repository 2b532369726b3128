// The first level's guided game, played by a script as a player plays it, and the lessons that
// come once each in later games.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/MainGameController.h"
#include "game/MotionSetting.h"
#include "game/PrefsKeys.h"
#include "intro/FirstTimeGuide.h"
#include "intro/IntroGame.h"
#include "platform/GameObject.h"
#include "support/Finger.h"

namespace {

namespace keys = bunstack::prefs_keys;
using bunstack::FirstTimeGuide;
using bunstack::MainGameController;
using bunstack::testing::IntroGame;

// The guided slider, step by step, at the frames a player could do them (seed 6).
const char* const kGuidedGame = R"(30 tap @StartCard
260 down @Dispenser-BunBottom
261 move @ServingPlate
262 up
300 down @Dispenser-Patty
301 move @Grill
302 up
500 down @Stack-Patty
501 move @ServingPlate
502 up
560 down @Dispenser-BunTop
561 move @ServingPlate
562 up
620 down @ServingPlate
625 move #customer
626 up
)";

// Finds the guide anew each time and does not check for null, so call it only while a scene with a
// Guide object is loaded. The reference shows the live state, not a copy.
const FirstTimeGuide& guide(IntroGame& g) {
    const platform::GameObject* o = g.named("Guide");
    return *o->getBehaviour<FirstTimeGuide>();
}

int customers(IntroGame& g) {
    return static_cast<int>(g.game.engine.findAllWithTag("customer").size());
}

// Steps one frame at a time and notes each new step the guide shows.
std::vector<std::string> stepsShown(IntroGame& g, int frames) {
    // A step is added when it differs from the last one noted, and frames without a step are
    // skipped. So toPlate is listed twice when other steps come between, but toPlate, nothing,
    // toPlate would be listed once.
    std::vector<std::string> steps;
    for (int i = 0; i < frames; ++i) {
        g.step();
        const std::string& now = guide(g).step;
        if (!now.empty() && (steps.empty() || steps.back() != now)) steps.push_back(now);
    }
    return steps;
}

}  // namespace

TEST(FirstTimeGuide, AScriptPlaysTheGuidedFirstLevelLikeAPlayer) {
    IntroGame g(true);
    g.career(1);
    ASSERT_TRUE(g.open());
    g.play(kGuidedGame);
    // The script counts its frames from here. The card is tapped at frame 30, so about 120 of
    // these 150 frames belong to the game itself.
    g.step(150);
    EXPECT_EQ(guide(g).step, "customer");
    EXPECT_TRUE(g.shown("GuideSkip"));
    EXPECT_EQ(customers(g), 1) << "the guide brings its one customer";
    g.step(60);
    // Seated: the guide shows the first drag and holds the clock while it waits for it.
    EXPECT_EQ(guide(g).step, "toPlate");
    EXPECT_TRUE(g.shown("GuideHand"));
    // A copy of the text, compared again 45 frames later. That is frame 255 of the script, still
    // short of the first drag at 260, so the guide must be waiting all that time.
    const std::string heldClock = g.text("TimeText");
    g.step(45);
    EXPECT_EQ(g.text("TimeText"), heldClock);
    EXPECT_TRUE(MainGameController::guideHoldsTime);

    // Runs from frame 255 to 755, past the last release at 626. The list begins with toPlate
    // because that step is already showing, and toPlate comes back later for the top bun.
    const std::vector<std::string> steps = stepsShown(g, 500);
    const std::vector<std::string> expected = {"toPlate", "pattyToGrill", "light",   "grillToPlate",
                                               "toPlate", "serve",        "wellDone"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(g.storeInt(keys::kGuideFirstLevel), 1);
    EXPECT_FALSE(MainGameController::doorHeld);
    // Its patience waited too: it pays more than the slider's price.
    EXPECT_GT(MainGameController::totalMoneyMade, 100);
    g.step(250);
    EXPECT_NE(guide(g).step, "wellDone") << "the last word goes after a while";
    EXPECT_GE(customers(g), 1) << "the door opens once the guided customer is served";
}

// What the guide holds is taken off the speed bonus: a player who waits 40 s at a step, while
// the hand shows it, is paid what a quick one is.
TEST(FirstTimeGuide, ALateServeInTheGuidedGameEarnsTheSameBonus) {
    auto payment = [](int lateBy) {
        std::string script;
        std::istringstream lines(kGuidedGame);
        for (std::string line; std::getline(lines, line);) {
            const int frame = std::stoi(line);
            script += std::to_string(frame >= 260 ? frame + lateBy : frame) +
                      line.substr(line.find(' ')) + "\n";
        }
        IntroGame g(true);
        g.career(1);
        EXPECT_TRUE(g.open());
        g.play(script);
        g.step(700 + lateBy);
        for (const std::string& line : g.log()) {
            if (line.rfind("FinalMoney: ", 0) == 0) return line;
        }
        return std::string("not paid");
    };
    const std::string quick = payment(0);
    EXPECT_EQ(payment(2000), quick);
    EXPECT_EQ(payment(35), quick);
}

TEST(FirstTimeGuide, OnlyTheFirstTimeLevelOneIsPlayed) {
    struct Case {
        const char* what;
        int level;
        bool alreadyShown;
    };
    // The two cases separate the conditions. The first has the right level but a stored mark, the
    // second has no mark but the wrong level, and either alone must keep the guide away.
    for (const Case& c : {Case{"level 1 again", 1, true}, Case{"level 2", 2, false}}) {
        SCOPED_TRACE(c.what);
        IntroGame g(true);
        g.career(c.level);
        // Stored before the scene opens, so the guide finds the mark from its first frame.
        if (c.alreadyShown) g.game.engine.prefs().setInt(keys::kGuideFirstLevel, 1);
        ASSERT_TRUE(g.open());
        g.play("10 tap @StartCard\n");
        g.step(150);
        EXPECT_EQ(guide(g).step, "");
        EXPECT_FALSE(MainGameController::doorHeld);
        EXPECT_EQ(customers(g), 1) << "the door opens at its own cadence";
    }
}

// Mended: skipping the guided game left the drink, coffee, candy and bin lessons to come. A
// player who skips it knows the game: they go too. A skip during a later lesson skips that one.
TEST(FirstTimeGuide, SkipEndsTheGuideAtOnce) {
    IntroGame g(true);
    g.career(1);
    ASSERT_TRUE(g.open());
    g.play("10 tap @StartCard\n240 tap @GuideSkip\n");
    g.step(230);
    ASSERT_EQ(guide(g).step, "toPlate");
    g.step(12);
    EXPECT_EQ(guide(g).step, "");
    EXPECT_FALSE(g.shown("GuideHand"));
    EXPECT_FALSE(MainGameController::guideHoldsTime);
    EXPECT_FALSE(MainGameController::doorHeld);
    for (const std::string_view key : keys::kGuideKeys)
        EXPECT_EQ(g.storeInt(key), 1) << key;
    EXPECT_EQ(stepsShown(g, 2000), std::vector<std::string>{}) << "no lesson comes later";
}

TEST(FirstTimeGuide, ASkipDuringALessonSkipsThatOne) {
    IntroGame g(true, 1);  // the first customer wants only a cola
    g.freeplay();
    ASSERT_TRUE(g.open());
    g.play("10 tap @StartCard\n");
    int frames = 0;
    while (guide(g).step != "drink" && frames++ < 1000)
        g.step();
    ASSERT_EQ(guide(g).step, "drink");
    bunstack::testing::Finger finger(g.game.engine);
    finger.click("GuideSkip");
    finger.run(2);
    EXPECT_EQ(guide(g).step, "");
    EXPECT_EQ(g.storeInt(keys::kGuideDrink), 1);
    for (const std::string_view key : {keys::kGuideCoffee, keys::kGuideCandy, keys::kGuideBin})
        EXPECT_EQ(g.storeInt(key), 0) << key;
}

// Mended: a customer who wants only a drink was told it "also" wants one.
TEST(FirstTimeGuide, TheDrinkLessonSaysWhatTheCustomerWants) {
    const struct {
        int seed;
        const char* zh;
        const char* en;
    } cases[] = {
        {1, "这位顾客只想要饮料: 按住它, 拖给顾客",
         "This customer only wants a drink: hold it and drag it to them"},
        {2, "这位顾客还想要饮料: 按住它, 拖给顾客",
         "This customer wants a drink too: hold it and drag it to them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        IntroGame g(true, static_cast<std::uint64_t>(c.seed));
        g.freeplay();
        ASSERT_TRUE(g.open());
        g.play("10 tap @StartCard\n");
        int frames = 0;
        while (guide(g).step != "drink" && frames++ < 1000)
            g.step();
        ASSERT_EQ(guide(g).step, "drink");
        EXPECT_EQ(g.text("GuideText"), c.zh);
        g.game.engine.setLanguage("en");
        EXPECT_EQ(g.text("GuideText"), c.en);
    }
}

// Like every button, the skip button takes a tap only where the press began.
TEST(FirstTimeGuide, SkipTakesOnlyATapThatBeganOnIt) {
    struct Case {
        const char* what;
        const char* script;
        bool skipped;
    };
    const Case cases[] = {
        {"a tap on it", "240 tap @GuideSkip\n", true},
        {"a bun carried from its dispenser, let go on it",
         "240 down @Dispenser-BunBottom\n241 move @GuideSkip\n242 move @GuideSkip\n243 up\n",
         false},
        {"pressed on it, let go elsewhere", "240 down @GuideSkip\n241 move 0 0\n242 up\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IntroGame g(true);
        g.career(1);
        ASSERT_TRUE(g.open());
        g.play(std::string("10 tap @StartCard\n") + c.script);
        g.step(230);
        ASSERT_EQ(guide(g).step, "toPlate");
        g.step(20);
        EXPECT_EQ(guide(g).step.empty(), c.skipped) << guide(g).step;
        EXPECT_EQ(g.storeInt(keys::kGuideFirstLevel), c.skipped ? 1 : 0);
    }
}

TEST(FirstTimeGuide, ABurntPattyTeachesTheBinOnce) {
    IntroGame g(true);
    g.freeplay();
    ASSERT_TRUE(g.open());
    g.play(R"(10 tap @StartCard
20 down @Dispenser-Patty
21 move @Grill
22 up
500 down @Stack-Patty
501 move @TrashBin
502 move @TrashBin
503 up
)");
    // The patty is dropped on the grill at frame 22 and nobody takes it off. By frame 450 it has
    // burnt, while the script's drag to the bin starts only at 500.
    g.step(450);
    EXPECT_EQ(guide(g).step, "binPatty");
    EXPECT_TRUE(g.shown("GuideHand"));
    EXPECT_FALSE(MainGameController::guideHoldsTime) << "only the first level's guide holds time";
    g.step(60);
    // Frame 510, after the release over the bin at 503. Another lesson may show by now, so only
    // binPatty is ruled out.
    EXPECT_NE(guide(g).step, "binPatty");
    EXPECT_EQ(g.storeInt(keys::kGuideBin), 1);
}

TEST(FirstTimeGuide, ALessonAlreadyShownStaysAway) {
    IntroGame g(true);
    g.freeplay();
    g.game.engine.prefs().setInt(keys::kGuideBin, 1);
    ASSERT_TRUE(g.open());
    // The same neglected patty as in the test above, looked at after the same 450 frames. The
    // stored mark is what has to make the difference.
    g.play("10 tap @StartCard\n20 down @Dispenser-Patty\n21 move @Grill\n22 up\n");
    g.step(450);
    EXPECT_NE(guide(g).step, "binPatty");
}

TEST(FirstTimeGuide, AnImpatientCustomerTeachesCandyUntilItIsGiven) {
    IntroGame g(true);
    g.freeplay();
    // Marks the drink and coffee lessons as already shown, so neither can take the place of the
    // candy lesson.
    for (const auto key : {keys::kGuideDrink, keys::kGuideCoffee}) {
        g.game.engine.prefs().setInt(key, 1);
    }
    ASSERT_TRUE(g.open());
    // Seed 6: the first customer sits by frame 300 and turns impatient 15 s later.
    g.play("10 tap @StartCard\n1200 down @CandyJar\n1201 move #customer\n1202 up\n");
    // Stops at frame 1150, before the candy is picked up at 1200. The 60 frames that follow carry
    // the script past its release at 1202.
    g.step(1150);
    EXPECT_EQ(guide(g).step, "candy");
    g.step(60);
    EXPECT_NE(guide(g).step, "candy");
    EXPECT_EQ(g.storeInt(keys::kGuideCandy), 1);
}

TEST(FirstTimeGuide, TheFirstCoffeeIsShownFromTheCupToTheCustomer) {
    IntroGame g(true, 8);  // seed 8: the first customer wants a burger and a coffee
    g.freeplay();
    ASSERT_TRUE(g.open());
    g.play(R"(10 tap @StartCard
450 down @DrinkDispenser-Coffee
451 move 5.5 -2.5
452 move @CoffeeMaker
453 up
760 down @SideRequest-Coffee-RAW
761 move 5 -0.5
762 move #customer
763 up
)");
    // Noted from the first frame until 17 frames after the coffee is let go at 763. The whole list
    // must match, so any other lesson showing in between would fail the test.
    const std::vector<std::string> steps = stepsShown(g, 780);
    const std::vector<std::string> expected = {"cupToMachine", "brewing", "coffeeToCustomer"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(guide(g).step, "");
    EXPECT_EQ(g.storeInt(keys::kGuideCoffee), 1);
}

// The script closes the bun without a patty and offers that plate to the customer. The guide must
// then point at the bin and end without the wellDone step, yet still store its mark and let the
// door open.
TEST(FirstTimeGuide, AWrongPlateShowsTheBinAndAnUnpaidCustomerGetsNoPraise) {
    IntroGame g(true);
    g.career(1);
    ASSERT_TRUE(g.open());
    g.play(R"(30 tap @StartCard
260 down @Dispenser-BunBottom
261 move @ServingPlate
262 up
280 down @Dispenser-BunTop
281 move @ServingPlate
282 up
300 down @ServingPlate
305 move #customer
306 up
)");
    // Recording starts with the script, so the list begins with customer, unlike in the full
    // guided game, and it stops 14 frames after the plate is let go at 306.
    const std::vector<std::string> steps = stepsShown(g, 320);
    const std::vector<std::string> expected = {"customer", "toPlate", "pattyToGrill", "binPlate"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(guide(g).step, "");
    EXPECT_EQ(g.storeInt(keys::kGuideFirstLevel), 1);
    EXPECT_FALSE(MainGameController::doorHeld);
}

// With less motion the hand shows where a step starts, then where it ends, and nothing between.
TEST(FirstTimeGuide, WithLessMotionTheHandJumpsBetweenItsPoints) {
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "motion");
        IntroGame g(true);
        g.career(1);
        ASSERT_TRUE(g.open());
        bunstack::MotionSetting::follow(less);
        g.play("30 tap @StartCard\n");
        g.step(210);
        ASSERT_EQ(guide(g).step, "toPlate");
        std::vector<float> xs;
        for (int i = 0; i < 150; ++i) {
            g.step();
            const float x = g.named("GuideHand")->position().x;
            if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
        }
        if (less) {
            EXPECT_EQ(xs.size(), 2u) << "the start and the end of the stroke";
        } else {
            EXPECT_GT(xs.size(), 10u) << "a glide";
        }
    }
    bunstack::MotionSetting::follow(false);
}
