// The player's own window tells the engine when the player looks away and comes back.
#include "platform/desktop/DesktopSession.h"

#include <gtest/gtest.h>

#include "DesktopTestKit.h"
#include "intro/IntroGame.h"

using namespace platform;

namespace {

// Puts an event on SDL's queue as if the desktop had sent it, addressed to the session's own
// window, and handles it at once. The effect is therefore visible when the call returns. SDL
// copies the event, so the local one may go out of scope.
void sendWindowEvent(desktop::DesktopSession& session, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = session.window().id();
    event.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&event);
    session.pumpEvents();
}

TEST(DesktopSessionTest, FocusLostOrMinimisedIsThePlayerAway) {
    SKIP_WITHOUT_DISPLAY();
    Engine engine;
    desktop::SessionSettings settings;
    // Software drawing in a hidden window needs a display but no graphics hardware, and nothing
    // appears on the desktop.
    settings.window.software = true;
    settings.window.hidden = true;
    settings.sound = false;
    // This setting ties the engine to the window's focus; the next test leaves it at its default
    // and expects the opposite.
    settings.followFocus = true;
    std::string error;
    auto session = desktop::DesktopSession::open(engine, settings, error);
    ASSERT_TRUE(session) << error;
    for (SDL_WindowEventID away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        sendWindowEvent(*session, away);
        EXPECT_FALSE(engine.hasFocus());
        EXPECT_TRUE(engine.sound().silenced());
        // Gaining focus ends both kinds of absence, so a minimised window needs no separate
        // restore event.
        sendWindowEvent(*session, SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_TRUE(engine.hasFocus());
        EXPECT_FALSE(engine.sound().silenced());
    }
}

TEST(DesktopSessionTest, ScriptedWindowsIgnoreFocus) {
    SKIP_WITHOUT_DISPLAY();
    Engine engine;
    desktop::SessionSettings settings;
    settings.window.software = true;
    settings.window.hidden = true;
    settings.sound = false;
    std::string error;
    auto session = desktop::DesktopSession::open(engine, settings, error);
    ASSERT_TRUE(session) << error;
    sendWindowEvent(*session, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(engine.hasFocus()) << "a script's run must not depend on the desktop";
}

// Sends one half of a click; the caller picks press or release by the type, and the button state
// is set to agree with it. x and y are in window coordinates.
void sendClick(desktop::DesktopSession& session, Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = session.window().id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
    session.pumpEvents();
}

// Away while the start card shows: the sound stops and comes back, nothing pauses behind the
// card, and the card's tap starts a game whose clock then runs.
TEST(DesktopSessionTest, FocusLostOnTheStartCardLeavesAGameTheTapStarts) {
    SKIP_WITHOUT_DISPLAY();
    bunstack::testing::IntroGame g(true);
    g.career(2);
    ASSERT_TRUE(g.open());
    Engine& engine = g.game.engine;
    desktop::SessionSettings settings;
    settings.window.software = true;
    settings.window.hidden = true;
    settings.assetsDir = BUNSTACK_ASSETS_DIR;
    settings.sound = false;
    settings.followFocus = true;
    std::string error;
    auto session = desktop::DesktopSession::open(engine, settings, error);
    ASSERT_TRUE(session) << error;
    g.step(5);
    for (SDL_WindowEventID away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        sendWindowEvent(*session, away);
        // The frames give a pause panel time to open, so its absence below means something.
        g.step(3);
        EXPECT_TRUE(engine.sound().silenced());
        sendWindowEvent(*session, SDL_WINDOWEVENT_FOCUS_GAINED);
        g.step(3);
        EXPECT_FALSE(engine.sound().silenced());
        EXPECT_TRUE(g.shown("StartCard"));
        EXPECT_FALSE(g.shown("PausePanel"));
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(session->window().window(), &w, &h);
    sendClick(*session, SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    // A frame runs between press and release, so the game sees the button down before it goes up.
    g.step(1);
    sendClick(*session, SDL_MOUSEBUTTONUP, w / 2, h / 2);
    g.step(1);
    EXPECT_FALSE(g.shown("StartCard"));
    g.step(50);
    EXPECT_FALSE(g.shown("PausePanel"));
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    // 50 steps of 0.02 s make 1.0 s. The 19 steps taken before, on the card and during the tap,
    // would add 0.38 s and miss the tolerance, so the clock must count only from the start of the
    // game.
    EXPECT_NEAR(engine.time().timeSinceSceneLoadExact(), 1.0, 0.05) << "the game's clock runs";
}

}  // namespace
