// The finger tests the game scene shares: which touch phases press, release and tap.
#include <gtest/gtest.h>

#include <optional>

#include "game/PointerInput.h"
#include "platform/Input.h"

using bunstack::PointerInput;
using platform::Input;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// Checks how touches and the mouse become the game's press, release, touch-down and tap. Each test
// builds an Input by hand, with at most one touch, and asks PointerInput for a point, where no
// value means that nothing happened. Touch and mouse do not count in the same phase: a press needs
// a moving touch, a touch-down one that began and a tap one that ended.
Input withTouch(TouchPhase phase, Vec2 at) {
    Input input;
    input.touches.push_back({phase, at});
    return input;
}

}  // namespace

TEST(PointerInput, OnlyAMovingTouchOrAFreshMouseDownPresses) {
    const Vec2 touchAt{10, 20};
    const Vec2 mouseAt{300, 400};
    struct Case {
        const char* name;
        std::optional<TouchPhase> touch;
        bool mouseDown;
        std::optional<Vec2> expected;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, false, std::nullopt},
        {"mouse down", std::nullopt, true, mouseAt},
        {"touch moving", TouchPhase::Moved, false, touchAt},
        {"touch moving wins over the mouse", TouchPhase::Moved, true, touchAt},
        {"touch began alone", TouchPhase::Began, false, std::nullopt},
        {"touch resting alone", TouchPhase::Stationary, false, std::nullopt},
        // A touch in another phase does not end the test: the mouse still counts.
        {"touch resting, mouse down", TouchPhase::Stationary, true, mouseAt},
        {"touch ended, mouse down", TouchPhase::Ended, true, mouseAt},
    };
    for (const Case& c : cases) {
        // Touch and mouse sit at different points, so the result tells which of the two was used.
        Input input = c.touch ? withTouch(*c.touch, touchAt) : Input{};
        input.mouse = mouseAt;
        input.mouseDown = c.mouseDown;
        // On the frame a button goes down it is also held, so both flags are set together as one
        // real press.
        input.mouseHeld = c.mouseDown;
        EXPECT_EQ(PointerInput::pressPoint(input), c.expected) << c.name;
    }
}

// Released means that the touch list is empty and the button is not held. An ending touch still
// fills the list, so the release is seen one frame after the finger lifts.
TEST(PointerInput, ReleaseNeedsNoTouchAndNoHeldButton) {
    Input idle;
    EXPECT_TRUE(PointerInput::released(idle));
    Input held;
    held.mouseHeld = true;
    EXPECT_FALSE(PointerInput::released(held));
    // A lifting finger is still in the list on its last frame.
    EXPECT_FALSE(PointerInput::released(withTouch(TouchPhase::Ended, {1, 1})));
}

TEST(PointerInput, TouchDownIsALandingTouchElseAFreshMouseDown) {
    const Vec2 at{7, 8};
    EXPECT_EQ(PointerInput::touchDownPoint(withTouch(TouchPhase::Began, at)), at);
    // A touch that is already moving has landed earlier, so it gives no touch-down, though the
    // same touch would count as a press.
    EXPECT_EQ(PointerInput::touchDownPoint(withTouch(TouchPhase::Moved, at)), std::nullopt);
    Input down;
    down.mouseDown = true;
    down.mouse = at;
    EXPECT_EQ(PointerInput::touchDownPoint(down), at);
    EXPECT_EQ(PointerInput::touchDownPoint(Input{}), std::nullopt);
}

TEST(PointerInput, TapIsALiftingTouchElseAMouseRelease) {
    const Vec2 at{5, 6};
    EXPECT_EQ(PointerInput::tapPoint(withTouch(TouchPhase::Ended, at)), at);
    EXPECT_EQ(PointerInput::tapPoint(withTouch(TouchPhase::Moved, at)), std::nullopt);
    Input up;
    // For the mouse a tap is the button coming up, not going down, which matches the lifting
    // finger above.
    up.mouseUp = true;
    up.mouse = at;
    EXPECT_EQ(PointerInput::tapPoint(up), at);
    EXPECT_EQ(PointerInput::tapPoint(Input{}), std::nullopt);
}
