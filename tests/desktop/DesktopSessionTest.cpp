// The player's own window tells the engine when the player looks away and comes back.
#include "platform/desktop/DesktopSession.h"

#include <gtest/gtest.h>

#include "DesktopTestKit.h"

using namespace platform;

namespace {

// Pushes made-up SDL window events through a hidden session's own event pump and checks what
// reaches the engine's focus flag and its sound. The helper stamps each event with the session's
// window id, queues it and pumps at once, so the effect can be checked on the very next line. One
// test opens its session with followFocus on; the other leaves that setting at its default.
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
    settings.window.software = true;
    settings.window.hidden = true;
    settings.sound = false;
    settings.followFocus = true;
    std::string error;
    auto session = desktop::DesktopSession::open(engine, settings, error);
    ASSERT_TRUE(session) << error;
    // Each way of leaving is followed by a return, so the minimise starts from a focused, audible
    // engine and is judged by itself, not by the focus loss before it.
    for (SDL_WindowEventID away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        sendWindowEvent(*session, away);
        EXPECT_FALSE(engine.hasFocus());
        EXPECT_TRUE(engine.sound().silenced());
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

}  // namespace
