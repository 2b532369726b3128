// A button takes a tap only when the finger landed on it too: a press that began elsewhere (a
// drag heading for the plate, a finger sliding off one button onto another) taps nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/MainGameController.h"
#include "support/Finger.h"
#include "support/HostFakes.h"
#include "support/ShippedGame.h"

using bunstack::testing::Finger;
using platform::GameObject;
using platform::Input;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// A finger (or the mouse) that lands on one object, slides and lifts over another.
// "Holder/Child" names a child.
GameObject& find(Finger& finger, const std::string& path) {
    // Splits at the first slash: "PrivacyButton/Button" looks up "PrivacyButton" by name and then
    // its child "Button". This reaches children whose own name would not tell them apart. A
    // missing child throws, as there is no object to return.
    const auto slash = path.find('/');
    if (slash == std::string::npos) return finger.named(path);
    GameObject* child = finger.named(path.substr(0, slash)).findChild(path.substr(slash + 1));
    if (!child) throw std::runtime_error("no child " + path);
    return *child;
}

// Queues three input frames on the finger: press on `from`, move to `to`, release there. Nothing
// is tapped until the caller runs them. With the same name twice it is a plain tap. Both points
// are worked out now, so they hold where the objects stand at queueing time.
void slide(Finger& finger, bool mouse, const std::string& from, const std::string& to) {
    const Vec2 a = finger.screenOf(find(finger, from));
    const Vec2 b = finger.screenOf(find(finger, to));
    if (mouse) {
        // The points are captured by value because a and b are gone by the time the frames run.
        finger.frames.push_back([a](Input& in) {
            in.mouse = a;
            // mouseDown marks the press and is set in this frame alone; mouseHeld goes on into the
            // next, and mouseUp comes in the last.
            in.mouseDown = in.mouseHeld = true;
        });
        finger.frames.push_back([b](Input& in) {
            in.mouse = b;
            in.mouseHeld = true;
        });
        finger.frames.push_back([b](Input& in) {
            in.mouse = b;
            in.mouseUp = true;
        });
        // A case sends either mouse or touch input, not both, so one cannot cover for the other.
        return;
    }
    finger.frames.push_back([a](Input& in) { in.touches.push_back({TouchPhase::Began, a}); });
    finger.frames.push_back([b](Input& in) { in.touches.push_back({TouchPhase::Moved, b}); });
    finger.frames.push_back([b](Input& in) { in.touches.push_back({TouchPhase::Ended, b}); });
}

struct Case {
    const char* what;
    const char* scene;
    bool mouse;
    const char* from;
    const char* to;
    const char* sceneAfter;  // after 1.2 s
    // Calls the host must have received by the end. It is 0 for every slide and 1 for every plain
    // tap below.
    int hostCalls;
};

TEST(ButtonTap, CountsOnlyWhenThePressBeganOnTheButton) {
    // Freeplay, the end panel's menu and log out appear twice, as the target of a slide and as a
    // plain tap. The tap proves that the button works, so the slide's silence is not that of a
    // dead button.
    const Case cases[] = {
        {"menu: onto Freeplay from Shop", "Menu-c#", false, "Button-03", "Button-01", "Menu-c#", 0},
        {"menu: Freeplay itself", "Menu-c#", false, "Button-01", "Button-01", "Game-c#", 1},
        {"menu: the mouse onto Career", "Menu-c#", true, "Button-04", "Button-02", "Menu-c#", 0},
        {"map: onto a card from the arrow", "LevelSelection-c#", false, "ArrowNext", "Level-1",
         "LevelSelection-c#", 0},
        {"game: a drag from a dispenser onto the end panel's menu", "Game-c#", true,
         "Dispenser-BunBottom", "End-Menu", "Game-c#", 0},
        {"game: the end panel's menu itself", "Game-c#", true, "End-Menu", "End-Menu", "Menu-c#",
         1},
        {"game: from the privacy button onto the pause button", "Game-c#", true, "Button-08",
         "PauseBtn", "Game-c#", 0},
        {"settings: from privacy onto log out", "Setting", false, "PrivacyButton/Button",
         "LogoutButton/Button", "Setting", 0},
        {"settings: log out itself", "Setting", false, "LogoutButton/Button", "LogoutButton/Button",
         "Setting", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ShippedGame game;
        RecordingHost host{game.engine.log()};
        // Set before the scene opens, so a call made during opening would be counted too and upset
        // the expected number.
        game.engine.setHost(&host);
        ASSERT_TRUE(game.open(c.scene));
        Finger finger{game.engine};
        // Lets the scene run a few frames before slide() reads the positions of its objects.
        finger.run(3);
        if (auto* controller = game.engine.findByName("GameController")) {
            // Shown as a finished game shows it; the game itself runs on.
            controller->getBehaviour<bunstack::MainGameController>()->endGamePlane->setActive(true);
        }
        slide(finger, c.mouse, c.from, c.to);
        // Long enough for the queued frames to be played and for a scene change they set off to
        // show in the active scene's name.
        finger.seconds(1.2);
        EXPECT_EQ(game.engine.activeSceneName(), c.sceneAfter);
        // The scene name alone cannot prove a log out, which stays on "Setting"; there the host
        // call is what shows that the tap counted.
        EXPECT_EQ(static_cast<int>(host.calls.size()), c.hostCalls);
    }
}

}  // namespace
