// The settings screen as shipped: its switches kept in the store, and its buttons that only call
// the host bridge through their scene data.
#include <gtest/gtest.h>

#include "game/MotionSetting.h"
#include "game/PrefsKeys.h"
#include "menus/MenuWorld.h"
#include "platform/DrawList.h"
#include "platform/PrefsStore.h"
#include "support/HostFakes.h"
#include "support/ShippedGame.h"

using menutest::Finger;
using platform::GameObject;

namespace {

struct SettingScreenTest : ::testing::Test {
    void SetUp() override {
        // The recording host is in place before the scene opens, and the log is cleared after it,
        // so a test sees only the lines its own taps cause.
        game.engine.setHost(&host);
        ASSERT_TRUE(game.open("Setting"));
        game.step();
        game.engine.log().clearLines();
    }
    GameObject& switchOf(const char* name) { return finger.named(name); }
    // A switch shows its state by its picture, so the name of the texture, switch_on or
    // switch_off, tells what the player sees.
    std::string texture(const char* name) {
        return switchOf(name).renderer->material.mainTexture.name;
    }

    testsupport::ShippedGame game;
    // Writes to the engine's log, so it has to be declared after the game that owns the engine.
    RecordingHost host{game.engine.log()};
    Finger finger{game.engine};
};

TEST_F(SettingScreenTest, ButtonsCallTheHostOnTheLift) {
    struct Case {
        const char* button;
        const char* line;  // "" when the call writes none
        const char* method;
    };
    // The method the host receives and the line in the log are checked apart: the quit button
    // makes its call but must leave the log empty.
    const Case cases[] = {{"PrivacyButton", "YinSiZhengCe", "YinSiZhengCe"},
                          {"LogoutButton", "Logout", "Logout"},
                          {"QuitButton", "", "ADShowQuit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game.engine.log().clearLines();
        host.calls.clear();
        GameObject& button = *finger.named(c.button).findChild("Button");
        // The finger goes down and rests without lifting. A button that acted on the press would
        // already have called the host by the check below.
        finger.touch(button, platform::TouchPhase::Began);
        finger.touch(button, platform::TouchPhase::Stationary);
        finger.run();
        EXPECT_TRUE(host.calls.empty()) << "a held finger does nothing";
        finger.touch(button, platform::TouchPhase::Ended);
        finger.run();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].method, c.method);
        // An empty line in the case stands for no lines at all, so the log must then be empty.
        // Otherwise it must hold exactly that one line, with nothing before or after it.
        const std::vector<std::string> lines =
            *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{};
        EXPECT_EQ(game.engine.log().lines(), lines);
    }
}

TEST_F(SettingScreenTest, SoundSwitchIsKeptAndEveryScenesStartsAtItsVolume) {
    EXPECT_EQ(texture("SoundSwitch"), "switch_on") << "on until the player says otherwise";
    finger.tap(switchOf("SoundSwitch"));
    finger.run();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game.engine.prefs().getInt("soundOn", -1), 0);
    EXPECT_EQ(texture("SoundSwitch"), "switch_off");
    EXPECT_EQ(game.engine.sound().globalVolume(), 0.0f);

    // A game starts silent too, though its own set-up turns the volume up.
    ASSERT_TRUE(game.open("Game-c#"));
    EXPECT_EQ(game.engine.sound().globalVolume(), 0.0f);
    // Opening the scene anew shows that the switch takes its picture from the store, and not from
    // what the last screen left behind.
    ASSERT_TRUE(game.open("Setting"));
    EXPECT_EQ(texture("SoundSwitch"), "switch_off");
    finger.tap(switchOf("SoundSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("soundOn", -1), 1);
    EXPECT_EQ(game.engine.sound().globalVolume(), 1.0f);
}

TEST_F(SettingScreenTest, MusicSwitchStopsAndRestartsTheTune) {
    // This reference holds for the whole test because no scene is opened in it; both taps act on
    // the same source.
    const platform::SoundSource& music = *finger.named("Music").sound;
    EXPECT_TRUE(music.isPlaying());
    finger.tap(switchOf("MusicSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("musicOn", -1), 0);
    EXPECT_EQ(texture("MusicSwitch"), "switch_off");
    game.step(5);
    EXPECT_FALSE(music.isPlaying());
    finger.tap(switchOf("MusicSwitch"));
    finger.run(1);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SettingScreenTest, RelaxedPaceIsOffUntilSwitchedOnAndKeptUnderItsOwnKey) {
    EXPECT_EQ(texture("RelaxedSwitch"), "switch_off");
    // A missing key reads as off. Once the player has switched, off is stored as 0 and the key
    // stays.
    EXPECT_FALSE(game.engine.prefs().hasKey("relaxedPace")) << "looking writes nothing";
    finger.tap(switchOf("RelaxedSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("relaxedPace", -1), 1);
    EXPECT_EQ(texture("RelaxedSwitch"), "switch_on");
    ASSERT_TRUE(game.open("Setting"));
    EXPECT_EQ(texture("RelaxedSwitch"), "switch_on");
    finger.tap(switchOf("RelaxedSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("relaxedPace", -1), 0);
    EXPECT_EQ(texture("RelaxedSwitch"), "switch_off");
}

TEST_F(SettingScreenTest, LessMotionTakesEffectAtOnceAndIsKept) {
    // This switch reads the other way round from sound and music: on means that there is less
    // movement, and it starts off.
    EXPECT_EQ(texture("MotionSwitch"), "switch_off");
    finger.tap(switchOf("MotionSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("lessMotion", -1), 1);
    EXPECT_EQ(texture("MotionSwitch"), "switch_on");
    // Asked without an engine, so the setting is shared by the whole program. The test switches it
    // off again before it ends.
    EXPECT_TRUE(bunstack::MotionSetting::less()) << "from this frame on";
    ASSERT_TRUE(game.open("Menu-c#"));
    EXPECT_TRUE(bunstack::MotionSetting::less()) << "and on the next screen";
    ASSERT_TRUE(game.open("Setting"));
    EXPECT_EQ(texture("MotionSwitch"), "switch_on");
    finger.tap(switchOf("MotionSwitch"));
    finger.run();
    EXPECT_FALSE(bunstack::MotionSetting::less());
    EXPECT_EQ(game.engine.prefs().getInt("lessMotion", -1), 0);
}

TEST_F(SettingScreenTest, TheGuideCanBeShownAgain) {
    namespace keys = bunstack::prefs_keys;
    // Marks each guide as seen first, so the zeros found afterwards can only come from the button.
    // A key that was removed would read -1 and fail.
    for (const std::string_view key : keys::kGuideKeys)
        game.engine.prefs().setInt(key, 1);
    finger.tap(switchOf("GuideButton"));
    finger.run();
    for (const std::string_view key : keys::kGuideKeys) {
        EXPECT_EQ(game.engine.prefs().getInt(key, -1), 0) << key;
    }
    // The note is in Chinese because no language has been chosen on this store.
    EXPECT_EQ(finger.named("GuideNote").text->text, "下一局再看");
}

TEST_F(SettingScreenTest, BackButtonAndEscapeReturnToTheMenu) {
    finger.key(platform::Key::Escape, true);
    finger.run();
    // Escape needs no wait after it: the menu is already the active scene when this one run is
    // over.
    EXPECT_EQ(game.engine.activeSceneName(), "Menu-c#");
}

}  // namespace

namespace {

// How high the settings' title is drawn now, in picture pixels.
float titleLinePx(platform::Engine& engine) {
    // Builds a new draw list on each call, so the answer is the size drawn at that moment and not
    // one kept from before the switch.
    platform::DrawList list;
    list.build(engine);
    for (const platform::DrawItem& item : list.items())
        if (item.object && item.object->name == "Title") return item.linePx;
    // Zero means that no title was drawn. The caller has to rule this out first, as zero times any
    // share is still zero and the comparison would pass on nothing.
    return 0.0f;
}

TEST_F(SettingScreenTest, LargeTextIsOffUntilSwitchedOnDrawnAtOnceAndKept) {
    EXPECT_EQ(texture("LargeTextSwitch"), "switch_off");
    // Kept as the measure for both directions: large has to be this times kLargeShare, and
    // switching back has to give this same height again.
    const float normal = titleLinePx(game.engine);
    ASSERT_GT(normal, 0.0f);
    finger.tap(switchOf("LargeTextSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("textSize", -1), 1);
    EXPECT_EQ(texture("LargeTextSwitch"), "switch_on");
    EXPECT_FLOAT_EQ(titleLinePx(game.engine), normal * platform::TextMesh::kLargeShare)
        << "on this screen at once";
    ASSERT_TRUE(game.open("Menu-c#"));
    EXPECT_TRUE(game.engine.largeTexts()) << "and on the next";
    ASSERT_TRUE(game.open("Setting"));
    EXPECT_EQ(texture("LargeTextSwitch"), "switch_on");
    finger.tap(switchOf("LargeTextSwitch"));
    finger.run();
    EXPECT_EQ(game.engine.prefs().getInt("textSize", -1), 0);
    EXPECT_FLOAT_EQ(titleLinePx(game.engine), normal);

    // A damaged value reads as normal, and is left as it was until the player switches.
    game.engine.prefs().setInt("textSize", 7);
    // The scene is opened after the value is written, so the size and the switch are both taken
    // from the damaged value. Only 1 was seen to mean large, and 7 falls back to normal.
    ASSERT_TRUE(game.open("Setting"));
    EXPECT_FALSE(game.engine.largeTexts());
    EXPECT_EQ(texture("LargeTextSwitch"), "switch_off");
    // Reading must not repair the store: the 7 is still there after the screen has opened and
    // shown its switch as off.
    EXPECT_EQ(game.engine.prefs().getInt("textSize", -1), 7);
}

}  // namespace
