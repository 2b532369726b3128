// The player's mouse, fingers and keys reach the engine as the game reads them.
#include <gtest/gtest.h>

#include "DesktopTestKit.h"
#include "platform/desktop/PictureFit.h"
#include "platform/desktop/WindowInput.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

using platform::Input;
using platform::Key;
using platform::TouchPhase;
using platform::desktop::PictureFit;
using platform::desktop::WindowInput;

namespace {

// Feeds made-up SDL mouse, finger, key and focus events to the window input and checks what the
// game can then read from Input. WindowInput keeps the events it is handed until a poll turns them
// into buttons, touches and keys, placed in picture pixels with y counted up from the bottom. The
// fixture runs that poll between clearing the one-frame events and mirroring the touch as the
// mouse, so its tests go through its frame helper. The last test uses a real window instead:
// clicks pass through SDL's queue and the session, and are read back as world points through the
// engine's camera.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, not as pixels.
// The default device and id stay the same from call to call, so a down, a motion and an up built
// with them belong to one finger.
SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID device = 1, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the key-down events SDL sends while a key is held. The scancode is
// looked up from the keycode so that the two agree.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.repeat = repeat;
    return e;
}

// One frame as the engine runs it: clear the one-frame events, poll, mirror the touch.
class InputFrames : public ::testing::Test {
protected:
    InputFrames() { box.fit(1280, 720, 1280, 720); }
    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            window.handle(e);
        input.beginFrame();
        window.poll(++number, input);
        input.notePresses();
        input.mirrorTouchAsMouse();
    }
    PictureFit box;
    WindowInput window{box};
    Input input;
    long number = 0;
};

// One finger is followed from touch to lift, one table row per frame, with the touch and the
// mirrored mouse checked side by side.
TEST_F(InputFrames, AFingerGoesThroughItsPhasesAndIsTheMouse) {
    struct Step {
        std::vector<SDL_Event> events;
        int touches;
        TouchPhase phase;
        bool down, held, up;
        float x, y;
    };
    // The finger's fractions become picture pixels: 0.25 of 1280 is x 320, and a y of 0.25 from
    // the top is 720 - 180 = 540 from the bottom. In the last row the touch is gone, so its phase
    // is only a filler, while the mouse stays where the finger left it.
    const Step steps[] = {
        {{finger(SDL_FINGERDOWN, 0.25f, 0.5f)}, 1, TouchPhase::Began, true, true, false, 320, 360},
        {{}, 1, TouchPhase::Stationary, false, true, false, 320, 360},
        {{finger(SDL_FINGERMOTION, 0.5f, 0.25f)},
         1,
         TouchPhase::Moved,
         false,
         true,
         false,
         640,
         540},
        {{finger(SDL_FINGERUP, 0.5f, 0.25f)}, 1, TouchPhase::Ended, false, false, true, 640, 540},
        {{}, 0, TouchPhase::Began, false, false, false, 640, 540},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        for (const SDL_Event& e : s.events)
            window.handle(e);
        // The row's events were already handed over above, because a vector cannot be passed as an
        // initializer list; this only runs the frame.
        frame({});
        ASSERT_EQ(input.touchCount(), s.touches) << "frame " << i + 1;
        if (s.touches > 0) {
            EXPECT_EQ(input.touch(0).phase, s.phase) << "frame " << i + 1;
            EXPECT_NEAR(input.touch(0).position.x, s.x, 1e-3) << "frame " << i + 1;
            EXPECT_NEAR(input.touch(0).position.y, s.y, 1e-3) << "frame " << i + 1;
        }
        EXPECT_EQ(input.mouseButtonDown(), s.down) << "frame " << i + 1;
        EXPECT_EQ(input.mouseButton(), s.held) << "frame " << i + 1;
        EXPECT_EQ(input.mouseButtonUp(), s.up) << "frame " << i + 1;
        EXPECT_NEAR(input.mousePosition().x, s.x, 1e-3) << "frame " << i + 1;
    }
}

// A press and its release can arrive between two polls. The press is reported first and the
// release held back to the next frame, so game code that looks once per frame sees both.
TEST_F(InputFrames, APressAndReleaseInOneFrameStillShowAsAPress) {
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), mouseButton(SDL_MOUSEBUTTONUP, 100, 200)});
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_TRUE(input.mouseButton());
    EXPECT_FALSE(input.mouseButtonUp());
    // A click counts at the middle of its pixel, hence the half: window point 100, 200 reads as
    // 100.5, 519.5.
    EXPECT_NEAR(input.mousePosition().x, 100.5f, 1e-3);
    EXPECT_NEAR(input.mousePosition().y, 720 - 200.5f, 1e-3);
    frame({});
    EXPECT_FALSE(input.mouseButtonDown());
    EXPECT_FALSE(input.mouseButton());
    EXPECT_TRUE(input.mouseButtonUp());
    frame({});
    EXPECT_FALSE(input.mouseButtonUp());

    // A quick tap with a finger, likewise: Began now, Ended next frame.
    frame({finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.5f)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.mouseButtonDown());
    frame({});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.mouseButtonUp());
}

// SDL can make mouse events from touches and touches from the mouse, marked by these special ids.
// Taking them as well would count one action twice. The right button is left out too.
TEST_F(InputFrames, SdlsOwnStandInsAndOtherButtonsAreIgnored) {
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID),
           finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
           mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)});
    EXPECT_FALSE(input.mouseButtonDown());
    EXPECT_FALSE(input.mouseButton());
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFrames, TheGamesKeys) {
    struct Case {
        SDL_Keycode sym;
        int key;  // Input::index, -1 for none
        Uint16 mod = KMOD_NONE;
    };
    const Case cases[] = {{SDLK_ESCAPE, Input::index(Key::Escape)},
                          {SDLK_AC_BACK, Input::index(Key::Escape)},  // the phone's back key
                          {SDLK_p, Input::index(Key::P)},
                          {SDLK_r, Input::index(Key::R)},
                          {SDLK_TAB, Input::index(Key::Tab)},
                          {SDLK_TAB, Input::index(Key::ShiftTab), KMOD_LSHIFT},
                          {SDLK_UP, Input::index(Key::Up)},
                          {SDLK_DOWN, Input::index(Key::Down)},
                          {SDLK_LEFT, Input::index(Key::Left)},
                          {SDLK_RIGHT, Input::index(Key::Right)},
                          {SDLK_RETURN, Input::index(Key::Enter)},
                          {SDLK_KP_ENTER, Input::index(Key::Enter)},
                          {SDLK_SPACE, Input::index(Key::Space)},
                          {SDLK_x, -1}};
    for (const Case& c : cases) {
        SDL_Event down = key(SDL_KEYDOWN, c.sym);
        down.key.keysym.mod = c.mod;
        frame({down});
        for (int k = 0; k < platform::kKeyCount; ++k)
            EXPECT_EQ(input.keysDown[k], k == c.key) << SDL_GetKeyName(c.sym) << " " << k;
        frame({key(SDL_KEYDOWN, c.sym, 1)});  // held down: repeats are not presses
        for (int k = 0; k < platform::kKeyCount; ++k)
            EXPECT_FALSE(input.keysDown[k]) << SDL_GetKeyName(c.sym);
        // Let go with Shift already up: Shift+Tab still comes up as the key it went down as.
        frame({key(SDL_KEYUP, c.sym)});
        for (int k = 0; k < platform::kKeyCount; ++k)
            EXPECT_EQ(input.keysUp[k], k == c.key) << SDL_GetKeyName(c.sym) << " " << k;
    }
}

// Every screen asks the input for its back key: on the press, or on the release of a press made
// on that same screen; a press made before another screen opened is not the new one's.
TEST_F(InputFrames, TheBackKeyIsHeardOnItsPressOrOnItsReleaseWhereItWentDown) {
    using BackOn = Input::BackOn;
    struct Step {
        SDL_Event event;
        bool newScreenFirst;
        bool press, release;
    };
    const Step steps[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), false, true, false},
        {key(SDL_KEYDOWN, SDLK_ESCAPE, 1), false, false, false},  // held down
        {key(SDL_KEYUP, SDLK_ESCAPE), false, false, true},
        {key(SDL_KEYUP, SDLK_ESCAPE), false, false, false},  // one press, one release
        {key(SDL_KEYDOWN, SDLK_AC_BACK), false, true, false},
        {key(SDL_KEYUP, SDLK_AC_BACK), true, false, false},  // the press left with its screen
        {key(SDL_KEYDOWN, SDLK_p), false, false, false},
        {key(SDL_KEYUP, SDLK_p), false, false, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (s.newScreenFirst) input.newScreen();
        frame({s.event});
        EXPECT_EQ(input.back(BackOn::Press), s.press) << "step " << i;
        EXPECT_EQ(input.back(BackOn::Release), s.release) << "step " << i;
    }
}

// A lift that happens while the window is out of focus may never be reported, so losing focus has
// to end what is held: the touch shows once as Canceled and is gone the next frame, and a held
// mouse button comes up.
TEST_F(InputFrames, LosingFocusCancelsTouchesAndReleasesTheButton) {
    frame({finger(SDL_FINGERDOWN, 0.5f, 0.5f)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    frame({focus});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.mouseButtonUp());
    frame({});
    EXPECT_EQ(input.touchCount(), 0);

    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    frame({focus});
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_FALSE(input.mouseButton());
}

// Through the real window and SDL's event queue into the engine: a click lands on the world
// point under it, letterbox or not, and a ray from it hits the object there.
TEST(WindowClickTest, AClickReachesTheEngineAtTheWorldPointUnderIt) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::TempDir assets;
    assets.write("build.json", R"({"scenes": [{"name": "Board", "file": "scenes/board.json"}]})");
    assets.write("scenes/board.json", R"({"camera": {"halfHeight": 5}, "objects": [
      {"name": "Target", "position": [-6, 3, 0], "renderer": {"color": [1, 0, 0]},
       "collider": {"size": [1, 1, 0.2]}}]})");
    desktoptest::SceneWindow window;
    std::string error;
    ASSERT_TRUE(window.open(assets.path(), error)) << error;
    ASSERT_TRUE(window.load("Board", error)) << error;
    auto& engine = window.engine;

    struct Case {
        int w, h;      // window size
        int x, y;      // window point clicked
        float wx, wy;  // the world point under it
    };
    // At 1280x720 ten world units fill 720 pixels, 72 to a unit, so x -6 is 640 - 432 = 208 and y
    // 3 is 360 - 216 = 144. At 1000x700 the picture is 562.5 tall, leaving bars of about 68. At
    // 1400x600 it is about 1067 wide with bars of 166, so a quarter of the way in and down is
    // -4.444, 2.5.
    const Case cases[] = {
        {1280, 720, 208, 144, -6.0f, 3.0f},  // the target's centre
        {1280, 720, 640, 360, 0.0f, 0.0f},
        {1000, 700, 500, 350, 0.0f, 0.0f},                // bars above and below
        {1000, 700, 0, 68, -8.889f, 5.0f},                // the picture's top left
        {1400, 600, 166 + 1067 / 4, 150, -4.444f, 2.5f},  // bars at the sides
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(window.resize(c.w, c.h)) << c.w << "x" << c.h;
        // Resizing queues window events of its own; they are drained so that the next pump deals
        // with the click.
        window.session->pumpEvents();  // nothing stale left in the queue
        const Uint32 id = window.session->window().id();
        SDL_Event down = SDL_Event{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = id;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = c.x;
        down.button.y = c.y;
        ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
        ASSERT_TRUE(window.session->pumpEvents());
        engine.step(0.02);
        ASSERT_TRUE(engine.input().mouseButtonDown()) << c.x << "," << c.y;
        const platform::Vec3 world = engine.camera().screenToWorld(engine.input().mousePosition());
        // The screen's height spans ten units, so half a pixel is 5 / height. The checks allow
        // three of these, a pixel and a half or about 0.021 units at 720, for the half-pixel click
        // point and rounded bars.
        const float halfPixel = 5.0f / static_cast<float>(engine.camera().screenHeight());
        EXPECT_NEAR(world.x, c.wx, 3 * halfPixel) << c.w << "x" << c.h << " at " << c.x;
        EXPECT_NEAR(world.y, c.wy, 3 * halfPixel) << c.w << "x" << c.h << " at " << c.y;

        // Copied from the press to keep the same window, button and point. The release gets a step
        // of its own, so the next case starts with the button up.
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        window.session->pumpEvents();
        engine.step(0.02);
        EXPECT_TRUE(engine.input().mouseButtonUp());
        EXPECT_FALSE(engine.input().mouseButton());
    }

    // The first case again, through a ray: the click is on the target.
    ASSERT_TRUE(window.resize(1280, 720));
    // The last case left the window at 1400x600, hence the resize above. The world point is taken
    // to the screen and back out as a ray, which must meet the target's collider.
    const platform::Vec2 onTarget = engine.camera().worldToScreen({-6, 3, 0});
    const auto hit = engine.raycast(engine.camera().screenPointToRay(onTarget));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, engine.findByName("Target"));
}

}  // namespace

// A shipped screen played through the window's own input, as a player's keys and clicks reach it.
struct WindowPlay {
    WindowPlay() { box.fit(1280, 720, 1280, 720); }
    bool open(const std::string& scene) {
        if (!game.open(scene)) return false;
        game.engine.setInputSource(&window);
        return true;
    }
    void frames(int count, std::initializer_list<SDL_Event> first = {}) {
        for (const SDL_Event& e : first)
            window.handle(e);
        game.step(count);
    }
    bool logged(const std::string& word) {
        for (const std::string& line : game.engine.log().lines())
            if (line.find(word) != std::string::npos) return true;
        return false;
    }
    PictureFit box;
    WindowInput window{box};
    testsupport::ShippedGame game;
};

// The back key leaves these screens as it goes down; its release, a few frames later on the
// menu, is not the menu's own back press and must not ask to quit.
TEST(WindowPlays, TheBackKeyHeldOffAScreenLandsOnTheMenuWithoutTheQuitQuestion) {
    for (const char* screen : {"LevelSelection-c#", "Shop-c#", "BuyCoinPack-c#", "Setting"}) {
        SCOPED_TRACE(screen);
        WindowPlay w;
        ASSERT_TRUE(w.open(screen));
        w.frames(2);
        w.frames(1, {key(SDL_KEYDOWN, SDLK_ESCAPE)});
        for (int held = 0; held < 4; ++held)
            w.frames(1, {key(SDL_KEYDOWN, SDLK_ESCAPE, 1)});
        w.frames(3, {key(SDL_KEYUP, SDLK_ESCAPE)});
        EXPECT_EQ(w.game.engine.activeSceneName(), "Menu-c#");
        EXPECT_FALSE(w.logged("ADShowQuit"));
        // A back press made on the menu itself still asks.
        w.frames(1, {key(SDL_KEYDOWN, SDLK_ESCAPE)});
        w.frames(3, {key(SDL_KEYUP, SDLK_ESCAPE)});
        EXPECT_TRUE(w.logged("ADShowQuit"));
    }
}

// The window's own keys play the menu: Shift+Tab from the start lands on Quit, Tab goes round
// to the shop, Return holds the finger on it and opens the shop once let go.
TEST(WindowPlays, TabAndReturnOpenTheShop) {
    WindowPlay w;
    ASSERT_TRUE(w.open("Menu-c#"));
    w.frames(2);
    SDL_Event shiftTab = key(SDL_KEYDOWN, SDLK_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    w.frames(1, {shiftTab});
    w.frames(1, {key(SDL_KEYUP, SDLK_TAB)});
    ASSERT_TRUE(w.game.engine.focus().focused());
    EXPECT_EQ(w.game.engine.focus().focused()->name, "Button-05");
    for (int i = 0; i < 4; ++i) {
        w.frames(1, {key(SDL_KEYDOWN, SDLK_TAB)});
        w.frames(1, {key(SDL_KEYUP, SDLK_TAB)});
    }
    EXPECT_EQ(w.game.engine.focus().focused()->name, "Button-03");
    w.frames(30, {key(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_EQ(w.game.engine.activeSceneName(), "Menu-c#") << "held: the finger has not lifted";
    w.frames(90, {key(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_EQ(w.game.engine.activeSceneName(), "Shop-c#");
}
