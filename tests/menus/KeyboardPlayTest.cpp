// The menus played by keyboard: Tab, Shift+Tab and the arrows move the focus ring round the
// screen's buttons in reading order, and Enter or Space taps the one it is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MainGameController.h"
#include "platform/ButtonFocus.h"
#include "platform/SceneDump.h"
#include "support/Finger.h"
#include "support/ShippedGame.h"

namespace {

using platform::Key;
using Names = std::vector<std::string>;

struct KeyboardGame {
    explicit KeyboardGame(const std::string& scene) {
        if (game.open(scene)) game.step(3);
    }
    platform::Engine& engine() { return game.engine; }
    // One press and release of the key, a frame each, then a frame for the screen to answer.
    void press(Key key) {
        finger.key(key, true);
        finger.key(key, false);
        finger.run(1);
    }
    std::string focused() {
        const platform::GameObject* on = engine().focus().focused();
        return on ? on->name : std::string("(none)");
    }
    // The names Tab visits from the first press until it comes round again.
    Names tabOrder() {
        Names names;
        press(Key::Tab);
        const std::string first = focused();
        for (int i = 0; i < 40; ++i) {
            names.push_back(focused());
            press(Key::Tab);
            if (focused() == first) break;
        }
        return names;
    }
    Names listed() {
        Names names;
        for (const platform::FocusButton& b : engine().focus().buttons())
            names.push_back(b.name);
        return names;
    }
    testsupport::ShippedGame game;
    bunstack::testing::Finger finger{game.engine};
};

std::string joined(const Names& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

TEST(KeyboardPlay, TabGoesRoundEachScreensButtonsInReadingOrder) {
    struct Case {
        const char* scene;
        const char* order;
    };
    // A fresh store: only the first level is open, so the map shows one card to tap.
    const Case cases[] = {
        {"Menu-c#", "Button-08 Button-01 Button-02 Button-03 Button-04 Button-05"},
        {"LevelSelection-c#", "BackButton Level-1 ArrowNext"},
        {"Shop-c#", "BackButton shopItem-1 shopItem-2 shopItem-3"},
        {"BuyCoinPack-c#", "BackButton coinPack-1 coinPack-2 coinPack-3"},
        {"Setting",
         "BackButton SoundSwitch RelaxedSwitch MusicSwitch MotionSwitch LargeTextSwitch "
         "GuideButton Button Button Button Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        KeyboardGame k(c.scene);
        EXPECT_EQ(k.engine().focus().focused(), nullptr) << "no ring before the first key";
        const Names order = k.tabOrder();
        EXPECT_EQ(joined(order), c.order);
        EXPECT_EQ(joined(k.listed()), c.order) << "the list the page's layer reads";
    }
}

}  // namespace

namespace {

// In a game: the pause panel's and the end panel's buttons, each over the HUD they cover.
TEST(KeyboardPlay, TheGamesPanelsTakeTheRingFromTheHud) {
    {
        KeyboardGame k("Game-c#");
        k.press(Key::P);
        EXPECT_EQ(joined(k.tabOrder()), "PauseBtn Btn-Resume Btn-Restart Btn-Menu")
            << "the HUD's pause button resumes too; the privacy button is under the panel";
    }
    {
        KeyboardGame k("Game-c#");
        auto* controller =
            k.finger.named("GameController").getBehaviour<bunstack::MainGameController>();
        controller->endGamePlane->setActive(true);  // as a won game shows it
        controller->nextButton->setActive(true);
        k.finger.run(1);
        EXPECT_EQ(joined(k.tabOrder()), "Button-08 PauseBtn End-Restart End-Menu End-Next");
    }
}

// Enter on a button does what a click on it does, on the same frames: the screen's log and the
// scene it is on, frame by frame, are the click's.
TEST(KeyboardPlay, EnterOrSpaceOnAButtonIsATapOnIt) {
    struct Case {
        const char* scene;
        const char* button;
        Key key;
        bool withinOneFrame = false;  // pressed and let go between two frames
    };
    const Case cases[] = {
        {"Menu-c#", "Button-03", Key::Enter},          // taken on the release, after a pulse
        {"Shop-c#", "BackButton", Key::Space},         // taken as the finger lands
        {"Setting", "SoundSwitch", Key::Enter},        // a button listening for its own taps
        {"BuyCoinPack-c#", "coinPack-1", Key::Enter},  // asks the host
        {"LevelSelection-c#", "Level-1", Key::Space}, {"Game-c#", "PauseBtn", Key::Enter},
        {"Menu-c#", "Button-04", Key::Enter, true},
    };
    const auto record = [](KeyboardGame& k) {
        Names seen;
        for (int frame = 0; frame < 90; ++frame) {
            k.game.step(1);
            std::string line = k.engine().activeSceneName();
            for (const std::string& l : k.engine().log().lines())
                line += " | " + l;
            k.engine().log().clearLines();
            seen.push_back(line);
        }
        seen.push_back(platform::dumpScene(k.engine()).dump());
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        KeyboardGame clicked(c.scene);
        clicked.engine().log().clearLines();
        clicked.finger.click(c.button);
        const Names byClick = record(clicked);

        KeyboardGame keyed(c.scene);
        ASSERT_TRUE(keyed.engine().focus().focus(keyed.finger.named(c.button)));
        keyed.engine().log().clearLines();
        if (c.withinOneFrame) {
            keyed.finger.frames.push_back([key = c.key](platform::Input& in) {
                in.keysDown[platform::Input::index(key)] = true;
                in.keysUp[platform::Input::index(key)] = true;
            });
        } else {
            keyed.finger.key(c.key, true);
            keyed.finger.key(c.key, false);
        }
        EXPECT_EQ(record(keyed), byClick);
        KeyboardGame untouched(c.scene);
        untouched.engine().log().clearLines();
        EXPECT_NE(record(untouched), byClick) << "the tap did something";
    }
}

// Arrows go to the nearest button that way; none that way leaves the ring where it is. Shift+Tab
// goes back round.
TEST(KeyboardPlay, ArrowsGoTheirWayAndShiftTabGoesBack) {
    KeyboardGame k("Menu-c#");
    struct Step {
        Key key;
        const char* lands;
    };
    // The gear top left, four wide buttons two by two, Quit below them in the middle.
    const Step steps[] = {
        {Key::Down, "Button-08"},  // the first key shows the ring on the first button
        {Key::Down, "Button-01"},     {Key::Right, "Button-02"}, {Key::Down, "Button-04"},
        {Key::Down, "Button-05"},     {Key::Down, "Button-05"},  {Key::Up, "Button-03"},
        {Key::ShiftTab, "Button-02"}, {Key::Tab, "Button-03"},
    };
    for (const Step& s : steps) {
        k.press(s.key);
        EXPECT_EQ(k.focused(), s.lands) << platform::keyName(s.key);
    }
    KeyboardGame back("Menu-c#");
    back.press(Key::ShiftTab);
    EXPECT_EQ(back.focused(), "Button-05") << "Shift+Tab first starts from the last";
}

// The ring goes on to the next screen, on its first button, and Tab goes on from there.
TEST(KeyboardPlay, TheRingGoesOnToTheNextScreen) {
    KeyboardGame k("Menu-c#");
    for (int i = 0; i < 4; ++i)
        k.press(Key::Tab);
    ASSERT_EQ(k.focused(), "Button-03");
    k.press(Key::Enter);
    k.finger.run(80);
    ASSERT_EQ(k.engine().activeSceneName(), "Shop-c#");
    EXPECT_EQ(k.focused(), "BackButton");
    EXPECT_TRUE(k.engine().focus().ring());
    k.press(Key::Tab);
    EXPECT_EQ(k.focused(), "shopItem-1");
}

// A real finger or mouse puts the ring away; the next focus key brings it back and goes on from
// where it was.
TEST(KeyboardPlay, APointerPutsTheRingAway) {
    KeyboardGame k("Menu-c#");
    k.press(Key::Tab);
    k.press(Key::Tab);
    ASSERT_EQ(k.focused(), "Button-01");
    k.finger.click("Background");
    k.finger.run(1);
    EXPECT_EQ(k.engine().focus().focused(), nullptr);
    EXPECT_FALSE(k.engine().focus().ring());
    k.press(Key::Tab);
    EXPECT_EQ(k.focused(), "Button-02");
}

}  // namespace
