// The less-motion setting: the store decides, the device's wish only when the store has none.
#include <gtest/gtest.h>

#include <optional>

#include "game/MotionSetting.h"
#include "game/PrefsKeys.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"

using bunstack::MotionSetting;
namespace keys = bunstack::prefs_keys;

// Each row builds its own engine, sets the device's wish, stores a number or leaves the key
// absent, and then reads the setting. A stored 0 or 1 wins over the opposite wish, and a 7 without
// a wish reads as off, so a nonzero number alone does not turn it on.
TEST(MotionSetting, TheStoreDecidesAndTheDevicesWishIsTheDefault) {
    struct Case {
        std::optional<int> stored;
        bool deviceWish;
        bool less;
    };
    const Case cases[] = {{std::nullopt, false, false},
                          {std::nullopt, true, true},
                          {0, true, false},
                          {1, false, true},
                          {1, true, true},
                          {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(-1)) + (c.deviceWish ? " wished" : ""));
        platform::Engine engine;
        engine.input().prefersLessMotion = c.deviceWish;
        // Leaving the key absent is not the same as storing 0: only the absent key lets the wish
        // through.
        if (c.stored) engine.prefs().setInt(keys::kLessMotion, *c.stored);
        EXPECT_EQ(MotionSetting::read(engine), c.less);
    }
}

TEST(MotionSetting, AFlipIsKeptAndFollowedAtOnce) {
    platform::Engine engine;
    engine.input().prefersLessMotion = true;
    EXPECT_FALSE(MotionSetting::toggle(engine)) << "the wish was on, so the flip turns it off";
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(engine.prefs().getInt(keys::kLessMotion, -1), 0);
    EXPECT_FALSE(MotionSetting::less());
    EXPECT_TRUE(MotionSetting::toggle(engine));
    EXPECT_EQ(engine.prefs().getInt(keys::kLessMotion, -1), 1);
    EXPECT_TRUE(MotionSetting::less());
    // less() takes no engine, so its answer outlives this one. The last flip left it on, and this
    // turns it off for the tests that follow.
    MotionSetting::follow(false);
}
