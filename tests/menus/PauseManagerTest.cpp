// The pause panel and the end panel of the shipped game scene: pausing stops game time and
// sound, resuming brings them back, and the panels' buttons leave the game the way they say.
#include <gtest/gtest.h>

#include "game/MainGameController.h"
#include "menus/MenuWorld.h"
#include "menus/PauseManager.h"
#include "support/ShippedGame.h"

using bunstack::MainGameController;
using bunstack::PauseManager;
using menutest::Finger;
using platform::Key;

namespace {

// Opens the shipped game scene, presses keys and buttons through the finger, and checks the pause
// state as a whole. The helpers paused and running each combine the manager's page, its static
// flag, the clock, the volume and the panel, so a half-finished change fails both. SetUp lets the
// scene run three frames and then clears the log, so the lines a test reads come from its own
// actions. Tests that set the static gameIsFinished flag clear it again, since it outlives the
// fixture.
class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.open("Game-c#"));
        finger.run(3);
        game.engine.log().clearLines();
    }
    // Looks the manager up on each call, because a restart replaces the object and a kept
    // reference would point at the old one. It needs a scene that holds a PauseManager.
    PauseManager& pause() { return *finger.named("PauseManager").getBehaviour<PauseManager>(); }
    // An empty panel reference counts as not shown, so paused() fails without a panel.
    bool panelShown() {
        const platform::GameObject* panel = pause().pausePlane.get();
        return panel && panel->activeSelf();
    }
    float timeScale() { return game.engine.time().timeScale(); }
    float volume() { return game.engine.sound().globalVolume(); }
    // Compares whole lines, so "ADShowPop" does not also count "[host] ADShowPop()".
    int lines(const std::string& exact) {
        int n = 0;
        for (const auto& l : game.engine.log().lines())
            n += l == exact ? 1 : 0;
        return n;
    }
    bool paused() {
        return pause().currentPage == PauseManager::Page::PAUSE && PauseManager::isPaused &&
               timeScale() == 0.0f && volume() == 0.0f && panelShown();
    }
    // Not simply the opposite of paused(): at a time scale of 0.5, for example, both are false.
    bool running() {
        return pause().currentPage == PauseManager::Page::PLAY && !PauseManager::isPaused &&
               timeScale() == 1.0f && volume() == 1.0f && !panelShown();
    }

    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

TEST_F(PauseTest, EveryWayToPauseAlsoResumes) {
    struct Case {
        const char* how;
        std::function<void(Finger&)> press;
    };
    const Case cases[] = {
        {"pause button", [](Finger& f) { f.click("PauseBtn"); }},
        {"P going down", [](Finger& f) { f.key(Key::P, true); }},
        {"Escape coming up",
         [](Finger& f) {
             f.key(Key::Escape, true);
             f.key(Key::Escape, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The log comparison at the end of the loop covers one pause and one resume, so lines from
        // the previous case must go.
        game.engine.log().clearLines();
        c.press(finger);
        finger.run();
        EXPECT_TRUE(paused());
        // An exact comparison is right here: at time scale 0 the ten frames must add nothing at
        // all to the scene's clock.
        const double clock = game.engine.time().timeSinceSceneLoadExact();
        finger.run(10);
        EXPECT_EQ(game.engine.time().timeSinceSceneLoadExact(), clock) << "game time stands";
        c.press(finger);
        finger.run();
        EXPECT_TRUE(running());
        EXPECT_EQ(
            game.engine.log().lines(),
            (std::vector<std::string>{"Game in Paused...", "ADShowNative", "[host] ADShowNative()",
                                      "Unpause", "ADShowPop", "[host] ADShowPop()"}));
    }
    // Escape going down alone does nothing; the panel's resume button resumes.
    finger.key(Key::Escape, true);
    finger.run();
    EXPECT_TRUE(running());
    finger.key(Key::P, true);
    finger.run();
    finger.click("Btn-Resume");
    finger.run();
    EXPECT_TRUE(running());
}

TEST_F(PauseTest, ResumingBringsBackTheTimeScaleOfThePause) {
    // A value other than 1 is needed to tell a restored scale from one that is just set back to
    // normal.
    game.engine.time().setTimeScale(0.5f);
    finger.key(Key::P, true);
    finger.run();
    EXPECT_EQ(pause().savedTimeScale, 0.5f);
    finger.key(Key::P, true);
    finger.run();
    EXPECT_EQ(timeScale(), 0.5f);
}

TEST_F(PauseTest, AFinishedGameIgnoresThePauseButtonButNotTheKeys) {
    MainGameController::gameIsFinished = true;
    finger.click("PauseBtn");
    finger.run();
    EXPECT_TRUE(running());
    finger.key(Key::P, true);
    finger.run();
    EXPECT_TRUE(paused());
    // The checks above are EXPECTs, which carry on after a failure, so this reset is still
    // reached.
    MainGameController::gameIsFinished = false;
}

// Focus lost, minimised or hidden: a running game pauses and stays paused when the player comes
// back; one already paused, or finished, is left alone (the away pause never toggles).
TEST_F(PauseTest, LookingAwayPausesARunningGameAndNeverResumesIt) {
    game.engine.setFocus(false);
    finger.run(1);
    EXPECT_TRUE(paused());
    EXPECT_EQ(lines("Game in Paused..."), 1);
    // Silencing follows the focus and is separate from the volume: once the focus is back it ends,
    // while paused() still finds the volume at 0.
    EXPECT_TRUE(game.engine.sound().silenced());
    game.engine.setFocus(true);
    finger.run(5);
    EXPECT_TRUE(paused()) << "back, the game waits for the player";
    EXPECT_FALSE(game.engine.sound().silenced());

    game.engine.setFocus(false);
    finger.run(1);
    EXPECT_TRUE(paused()) << "already paused: not toggled back on";
    // Still 1 after the second loss of focus: the pause was neither repeated nor ended and begun
    // again.
    EXPECT_EQ(lines("Game in Paused..."), 1);
    game.engine.setFocus(true);
    finger.click("Btn-Resume");
    finger.run();
    EXPECT_TRUE(running());

    MainGameController::gameIsFinished = true;
    game.engine.setFocus(false);
    finger.run(1);
    EXPECT_TRUE(running()) << "the end panel stays the way out";
    MainGameController::gameIsFinished = false;
    game.engine.setFocus(true);
}

TEST_F(PauseTest, ButtonsThatLeaveTheGame) {
    struct Case {
        const char* button;
        // Chooses how the button comes into reach: by pausing with P, or by showing the end panel
        // directly.
        bool fromPause;
        const char* scene;
        std::vector<std::string> calls;  // the host's calls, in order
    };
    const Case cases[] = {
        {"Btn-Restart", true, "Game-c#", {"ADShowPop", "ADShowPop"}},
        {"Btn-Menu", true, "Menu-c#", {"ADShowPop", "ADShowTable"}},
        {"End-Restart", false, "Game-c#", {"ADShowPop"}},
        {"End-Next", false, "LevelSelection-c#", {"ADShowPop"}},
        {"End-Menu", false, "Menu-c#", {"ADShowPop"}},
        {"Button-08", false, "Game-c#", {"YinSiZhengCe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game.open("Game-c#"));
        finger.run(3);
        // This reference turns false once its object is gone. It tells a restart from staying put,
        // since both end with "Game-c#" as the active scene.
        const platform::ObjectRef before = finger.named("PauseManager").ref();
        if (c.fromPause) {
            finger.key(Key::P, true);
        } else {
            auto* controller = finger.named("GameController").getBehaviour<MainGameController>();
            controller->endGamePlane->setActive(true);  // as a won game shows it
            controller->nextButton->setActive(true);
        }
        finger.run();
        // Cleared after the panel is up, so the ADShowNative call made by pausing is not taken for
        // one of the button's.
        game.engine.log().clearLines();
        finger.click(c.button);
        finger.run();
        std::vector<std::string> calls;
        for (const auto& l : game.engine.log().lines()) {
            // Drops the 7 characters of "[host] " and the closing "()", hence 9: "[host]
            // ADShowPop()" has 18 characters, so 9 are kept from position 7, "ADShowPop".
            if (l.rfind("[host] ", 0) == 0) calls.push_back(l.substr(7, l.size() - 9));
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(game.engine.activeSceneName(), c.scene);
        // front() needs a non-empty list, so each row must name at least one call.
        EXPECT_EQ(static_cast<bool>(before), c.calls.front() == "YinSiZhengCe")
            << "only the privacy button keeps the game";
        // Read from the engine rather than through running(), which needs a PauseManager, because
        // some rows end in another scene.
        EXPECT_EQ(volume(), 1.0f);
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

// Restarting with R while paused: the new game has its clock and its sound back.
TEST_F(PauseTest, RestartWithRWhilePausedBringsTheSoundBack) {
    finger.key(Key::P, true);
    finger.run();
    // Without a real pause first, the checks after the restart would hold trivially.
    ASSERT_TRUE(paused());
    const platform::ObjectRef before = finger.named("PauseManager").ref();
    finger.key(Key::R, true);
    finger.run();
    EXPECT_FALSE(before) << "a new game";
    // Counted since SetUp, so the clock and sound came back without the resume step that logs this
    // line.
    EXPECT_EQ(lines("Unpause"), 0) << "R does nothing else first";
    // Here pause() finds the new scene's manager, so this also shows that its page and the static
    // flag start out as playing.
    EXPECT_TRUE(running());
}

}  // namespace
