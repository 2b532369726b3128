// The main menu: the money it shows, and where each of its buttons leads.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/MotionSetting.h"
#include "game/PrefsKeys.h"
#include "menus/MenuController.h"
#include "menus/MenuWorld.h"

using bunstack::MenuController;
using menutest::MenuWorld;
namespace keys = bunstack::prefs_keys;

namespace {

// Builds a main menu by hand and taps it, then checks what each choice leaves behind: the active
// scene, the stored game mode, the sounds played and the calls made to the host. openMenu places
// the objects and binds the table that leads from a button to an operation; the tests then advance
// the world by frames or seconds and read those records. Tests that loop over cases share one
// world, so they load the menu scene again and reset the records they compare.
class MenuControllerTest : public ::testing::Test {
protected:
    // The menu as the scene lays it out: six buttons and the money text.
    MenuController& openMenu() {
        platform::GameObject& money = world.engine.createObject("MoneyText");
        money.text.emplace();
        const char* names[] = {"Button-01", "Button-02", "Button-03",
                               "Button-04", "Button-05", "Button-08"};
        // Centres at 4, 2.5, 1, -0.5, -2 and -3.5 keep the six apart, so a tap on one does not
        // land on its neighbour.
        float y = 4.0f;
        for (const char* name : names) {
            world.button(name, {0, y, 0}, {3, 1, 1});
            y -= 1.5f;
        }
        // It gets no row in the table below, so a tap on it must choose nothing.
        world.button("Logo", {6, 0, 0});
        platform::GameObject& o = world.engine.createObject("MenuController");
        // The sound goes on before the behaviour, so it is already there when creation runs inside
        // addBehaviour.
        o.addSound();
        auto& menu = static_cast<MenuController&>(
            o.addBehaviour(platform::typeOf<MenuController>()));  // creation runs here
        menu.tapSfx = {"click"};
        menu.playerMoney = money.ref();
        const std::pair<const char*, const char*> bound[] = {
            {"Button-01", "playFreeplay"}, {"Button-02", "openCareer"},
            {"Button-03", "openShop"},     {"Button-04", "openCoinPacks"},
            {"Button-05", "quit"},         {"Button-08", "openSettings"}};
        for (const auto& [name, operation] : bound)
            menu.buttons.entries.push_back({named(name).ref(), "", "MenuController", operation});
        // The first creation ran with playerMoney unset and no button bound. The money test reads
        // the text straight after openMenu, without a frame between, so the text must be filled by
        // the time this returns.
        menu.create();  // once more, now that the scene's fields are set
        return menu;
    }
    platform::GameObject& named(const char* name) { return world.finger.named(name); }

    MenuWorld world;
};

TEST_F(MenuControllerTest, ShowsTheStoredMoneyAndStartsTheClock) {
    struct Case {
        std::optional<int> stored;
        const char* shown;
    };
    const Case cases[] = {{std::nullopt, "金钱: $0"}, {1234, "金钱: $1234"}};
    // The case with nothing stored has to come first: it needs a store where the money was never
    // set, and both the second case and the end of this loop set it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Starts from a stopped clock, as a paused game would leave it; from 1 the check below
        // could not tell whether the menu sets it.
        world.engine.time().setTimeScale(0.0f);
        if (c.stored) world.engine.prefs().setInt(keys::kPlayerMoney, *c.stored);
        openMenu();
        EXPECT_EQ(named("MoneyText").text->text, c.shown);
        EXPECT_EQ(world.engine.time().timeScale(), 1.0f) << "a paused game left for the menu";
        world.engine.loadSceneNow("Menu-c#");
        world.engine.prefs().setInt(keys::kPlayerMoney, 0);
    }
}

TEST_F(MenuControllerTest, EachButtonLeadsWhereItSays) {
    struct Case {
        const char* button;
        const char* scene;  // after 1 s
        const char* mode;   // written under "gameMode", or nothing
        // Sounds played. It also stands for the pulse: a row with 0 expects canTap to stay true.
        int clicks;
        int pops;
        int quits;
    };
    // Button-05 asks the host to quit and stays on the menu. Button-08 changes scene after the
    // same wait, but with no click, pop or closed gate.
    const Case cases[] = {
        {"Button-01", "Game-c#", "FREEPLAY", 1, 1, 0},
        {"Button-02", "LevelSelection-c#", "CAREER", 1, 1, 0},
        {"Button-03", "Shop-c#", nullptr, 1, 1, 0},
        {"Button-04", "BuyCoinPack-c#", nullptr, 1, 1, 0},
        {"Button-05", "Menu-c#", nullptr, 0, 0, 1},
        {"Button-08", "Setting", nullptr, 0, 0, 0},
        {"Logo", "Menu-c#", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        world.engine.loadSceneNow("Menu-c#");
        // A marker no button writes, so a row without a mode can prove that the key was left
        // alone.
        world.engine.prefs().setString(keys::kGameMode, "none");
        world.host.calls.clear();
        world.sound.played.clear();
        MenuController& menu = openMenu();
        world.tap(named(c.button));
        world.run();
        EXPECT_EQ(menu.canTap, c.clicks == 0) << "only a pulsing button closes the gate";
        // Together with the 0.15 s below this brackets the one second wait: still on the menu
        // after 0.9 s, gone by 1.05 s.
        world.seconds(0.9);
        EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#") << "not before the second is up";
        world.seconds(0.15);
        EXPECT_EQ(world.engine.activeSceneName(), c.scene);
        EXPECT_EQ(world.engine.prefs().getString(keys::kGameMode), c.mode ? c.mode : "none");
        EXPECT_EQ(static_cast<int>(world.sound.played.size()), c.clicks);
        EXPECT_EQ(world.hostCalls("ADShowPop"), c.pops);
        EXPECT_EQ(world.hostCalls("ADShowQuit"), c.quits);
    }
}

TEST_F(MenuControllerTest, WithLessMotionAButtonWaitsItsSecondWithoutSwelling) {
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "motion");
        world.engine.loadSceneNow("Menu-c#");
        bunstack::MotionSetting::follow(less);  // after the scene start, which reads the store
        MenuController& menu = openMenu();
        platform::GameObject& button = named("Button-02");
        // This is 3, the width openMenu gives; widest starts from it, so it rises only if the
        // button swells.
        const float rest = button.localScale->x;
        world.tap(button);
        world.run();
        EXPECT_FALSE(menu.canTap) << "the gate closes as always";
        float widest = rest;
        // 45 steps of 0.02 s make 0.9 s. Sampling after each step catches a pulse that has swollen
        // and shrunk again before the end.
        for (int i = 0; i < 45; ++i) {
            world.seconds(0.02);
            widest = std::max(widest, button.localScale->x);
        }
        EXPECT_EQ(widest > rest, !less);
        EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#") << "not before the second is up";
        world.seconds(0.15);
        EXPECT_EQ(world.engine.activeSceneName(), "LevelSelection-c#");
    }
    // The setting belongs to no fixture, so it is put back for the tests that run later in the
    // same process.
    bunstack::MotionSetting::follow(false);
}

// The phone's back key on the main menu asks to quit, once per press, as it comes up.
TEST_F(MenuControllerTest, BackKeyAsksToQuit) {
    openMenu();
    world.key(platform::Key::Escape, true);
    world.run();
    EXPECT_EQ(world.hostCalls("ADShowQuit"), 0);
    world.key(platform::Key::Escape, false);
    // Three frames rather than one, so that a quit repeated on the frames after the release would
    // count as more than 1.
    world.run(3);
    EXPECT_EQ(world.hostCalls("ADShowQuit"), 1);
    EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
}

// Once a button has set off for another screen, the menu takes no more taps: Freeplay and then
// Career a moment later must not load the game as a career game with no level picked.
TEST_F(MenuControllerTest, TheFirstChoiceWins) {
    struct Case {
        const char* first;
        const char* second;
        int framesBetween;
        const char* scene;
        const char* mode;
    };
    // The gaps fall before the first button's scene loads, some of them after its pulse has ended.
    // An open gate is therefore not enough to let the second tap through.
    const Case cases[] = {
        {"Button-01", "Button-02", 20, "Game-c#", "FREEPLAY"},
        {"Button-01", "Button-02", 49, "Game-c#", "FREEPLAY"},
        {"Button-02", "Button-01", 30, "LevelSelection-c#", "CAREER"},
        {"Button-01", "Button-03", 25, "Game-c#", "FREEPLAY"},  // the pulse is long over
        {"Button-08", "Button-01", 5, "Setting", "none"},       // no pulse at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        world.engine.loadSceneNow("Menu-c#");
        world.engine.prefs().setString(keys::kGameMode, "none");
        world.host.calls.clear();
        world.sound.played.clear();
        openMenu();
        world.tap(named(c.first));
        world.run(c.framesBetween);
        world.tap(named(c.second));
        // Longer than the one second wait counted from the second tap, so a second choice wrongly
        // taken would have time to load its own scene.
        world.seconds(1.2);
        EXPECT_EQ(world.engine.activeSceneName(), c.scene);
        EXPECT_EQ(world.engine.prefs().getString(keys::kGameMode), c.mode);
        // At most 1 rather than exactly 1, because the row that starts with Button-08 makes no pop
        // and no sound.
        EXPECT_LE(world.hostCalls("ADShowPop"), 1) << "the second tap was not taken";
        EXPECT_LE(world.sound.played.size(), 1u);
    }
}

}  // namespace
