// The back button answers the finger going down, waits a moment and leaves; Escape (the phone's
// back key) leaves at once. A back button that names no scene, or one the app does not have,
// keeps the screen as it is and says so.
#include <gtest/gtest.h>

#include "menus/BackButton.h"
#include "menus/MenuWorld.h"
#include "support/ShippedGame.h"

using bunstack::BackButton;
using menutest::MenuWorld;
using platform::TouchPhase;
using platform::Vec3;

namespace {

class BackButtonTest : public ::testing::Test {
protected:
    BackButton& back(const std::string& backTo) {
        platform::GameObject& b = world.button("BackButton", {-7, 4, 0}, {1, 1, -1});
        auto& behaviour = b.addBehaviour<BackButton>();
        behaviour.backTo = backTo;
        behaviour.menuClickSfx = {"click"};
        behaviour.buttons.entries = {{b.ref(), "", "BackButton", "back"}};
        return behaviour;
    }
    MenuWorld world;
};

TEST_F(BackButtonTest, PressClicksGrowsAndLeavesAfterAMoment) {
    BackButton& b = back("LevelSelection-c#");
    platform::GameObject& button = b.gameObject();
    world.touch(button, TouchPhase::Began);
    world.run();
    EXPECT_EQ(world.sound.played, std::vector<std::string>{"click"});
    EXPECT_EQ(button.localScale, (Vec3{1.25f, 1, -1.25f})) << "wider, and deeper away from zero";

    // A second press before the scene changes grows it again; the finger lifting does nothing.
    world.touch(button, TouchPhase::Ended);
    world.touch(button, TouchPhase::Began);
    world.run();
    EXPECT_FLOAT_EQ(button.localScale->x, 1.5f);
    EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
    world.seconds(0.12);  // 0.15 s after the first press
    EXPECT_EQ(world.engine.activeSceneName(), "LevelSelection-c#");
}

TEST_F(BackButtonTest, OnlyTheButtonItselfAnswers) {
    back("Game-c#");
    platform::GameObject& other = world.button("Play", {5, 0, 0});
    world.touch(other, TouchPhase::Began);
    world.idle();
    world.run(20);
    EXPECT_TRUE(world.sound.played.empty());
    EXPECT_EQ(other.localScale, (Vec3{2, 1, 1}));
    EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
}

TEST_F(BackButtonTest, EscapeLeavesAtOnceWithoutAClick) {
    BackButton& b = back("Game-c#");
    world.key(platform::Key::Escape, true);
    world.run();
    EXPECT_EQ(world.engine.activeSceneName(), "Game-c#") << "within the frame of the key";
    EXPECT_TRUE(world.sound.played.empty());
    (void)b;
}

TEST_F(BackButtonTest, NowhereToGoKeepsTheScreenAndSaysWhoAsked) {
    struct Case {
        const char* backTo;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Cannot load scene '' (asked by BackButton on 'BackButton'): no scene name was given"},
        {"Shop",
         "Cannot load scene 'Shop' (asked by BackButton on 'BackButton'): it is not in "
         "the build list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backTo);
        world.engine.log().clearLines();
        BackButton& b = back(c.backTo);
        const platform::ObjectRef kept = b.gameObject().ref();
        world.key(platform::Key::Escape, true);
        world.touch(b.gameObject(), TouchPhase::Began);
        world.run(20);
        EXPECT_TRUE(kept) << "the running scene stays";
        EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
        EXPECT_EQ(world.linesWith(c.expected), 2) << "one line per request: Escape and the press";
        world.engine.destroy(kept.get());
    }
}

}  // namespace

namespace {

// The phone's back key leaves every screen whose own table answers the on-screen back button,
// and that button still leaves only once, through the table.
TEST(ShippedBackKey, LeadsFromEachScreenToTheMenu) {
    for (const char* screen : {"LevelSelection-c#", "Shop-c#", "BuyCoinPack-c#"}) {
        SCOPED_TRACE(screen);
        testsupport::ShippedGame game;
        ASSERT_TRUE(game.open(screen));
        game.step();
        menutest::Finger finger{game.engine};
        finger.key(platform::Key::Escape, true);
        finger.run();
        game.step();
        EXPECT_EQ(game.engine.activeSceneName(), "Menu-c#");
    }
}

TEST(ShippedBackKey, TheOnScreenButtonKeepsItsOwnPace) {
    testsupport::ShippedGame game;
    ASSERT_TRUE(game.open("Shop-c#"));
    game.step();
    menutest::Finger finger{game.engine};
    finger.tap("BackButton");
    finger.seconds(0.5);
    EXPECT_EQ(game.engine.activeSceneName(), "Shop-c#") << "the table waits 1 s, not 0.15 s";
    finger.seconds(0.7);
    EXPECT_EQ(game.engine.activeSceneName(), "Menu-c#");
}

}  // namespace
