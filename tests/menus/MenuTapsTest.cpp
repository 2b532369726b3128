// The tap mechanism every screen outside a game shares: when a tap counts, which button it
// picks, and the pulse that keeps the screen from taking a second tap meanwhile.
#include <gtest/gtest.h>

#include "menus/MenuTaps.h"
#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/ShippedGame.h"

using bunstack::MenuTaps;
using menutest::MenuWorld;
using platform::ObjectRef;
using platform::Sequence;
using platform::TouchPhase;
using platform::Vec3;

namespace {

// A screen with a small table, as scene data would bind it: a button that pulses, waits and
// loads; a tag that wins over the buttons bound after it.
class TestScreen : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TestScreen>& t) {
        t.name("TestScreen")
            .buttonOperation("play", &TestScreen::play)
            .buttonOperation("tagged", &TestScreen::tagged)
            .buttonOperation("card", &TestScreen::card);
    }

    bool canTap = true;
    float buttonAnimationSpeed = 9.0f;
    std::vector<std::string> picks;
    platform::ButtonTable buttons;
    // Options of the next screen made.
    inline static MenuTaps::Options options;

    void create() override { taps.emplace(*this, buttons, options); }
    void frame() override { taps->gate(canTap); }
    // Binds the object to an operation, after what is bound already.
    void bind(const platform::GameObject& button, const char* operation) {
        buttons.entries.push_back({button.ref(), "", "TestScreen", operation});
    }
    void bindTag(const char* tag, const char* operation) {
        buttons.entries.push_back({{}, tag, "TestScreen", operation});
    }

    std::optional<MenuTaps> taps;

    Sequence play(ObjectRef button) {
        picks.push_back("Play");
        startSequence(taps->animateButton(button, buttonAnimationSpeed, &canTap));
        co_await platform::waitSeconds(1.0);
        loadScene("Game-c#");
    }
    Sequence tagged(ObjectRef) { return note("card"); }
    Sequence card(ObjectRef) { return note("Card"); }

private:
    Sequence note(std::string what) {
        picks.push_back(std::move(what));
        co_return;
    }
};

class MenuTapsTest : public ::testing::Test {
protected:
    TestScreen& screen(MenuTaps::Options options = {}) {
        TestScreen::options = options;
        return world.engine.createObject("Screen").addBehaviour<TestScreen>();
    }
    MenuWorld world;
};

TEST_F(MenuTapsTest, HeldFingerDoesNothingUntilItLifts) {
    TestScreen& s = screen();
    platform::GameObject& card = world.button("Card", {0, 0, 0});
    s.bind(card, "card");
    world.tap(card, 5);
    for (int frame = 0; frame < 6; ++frame) {
        world.engine.step(MenuWorld::kStep);
        EXPECT_TRUE(s.picks.empty()) << "touch down or resting must not pick, frame " << frame;
    }
    world.engine.step(MenuWorld::kStep);
    world.run(5);
    EXPECT_EQ(s.picks, std::vector<std::string>{"Card"}) << "the lifting finger picks once";

    // The mouse works the same way: pressing and holding picks nothing, the release does.
    s.picks.clear();
    const platform::Vec2 at = world.screenOf(card);
    world.finger.frames.push_back([at](platform::Input& in) {
        in.mouse = at;
        in.mouseDown = in.mouseHeld = true;
    });
    world.finger.frames.push_back([](platform::Input& in) { in.mouseHeld = true; });
    world.run();
    EXPECT_TRUE(s.picks.empty());
    world.finger.frames.push_back([at](platform::Input& in) {
        in.mouse = at;
        in.mouseHeld = false;
        in.mouseUp = true;
    });
    world.run();
    EXPECT_EQ(s.picks, std::vector<std::string>{"Card"});
}

TEST_F(MenuTapsTest, FirstMatchOfTheTableDecides) {
    struct Case {
        const char* name;
        bool bound;
        const char* tag;
        std::vector<std::string> picks;
    };
    const Case cases[] = {
        {"Card", true, "card", {"card"}},  // the tag is listed first
        {"Card", true, "", {"Card"}},     {"Other", false, "card", {"card"}},
        {"Card", false, "", {}},  // the object is bound, not its name
        {"Unknown", false, "Card", {}},
    };
    TestScreen& s = screen();
    s.bindTag("card", "tagged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.picks.clear();
        platform::GameObject& b = world.button(c.name, {3, 2, 0});
        b.tag = c.tag;
        if (c.bound) s.bind(b, "card");
        world.tap(b);
        world.run();
        EXPECT_EQ(s.picks, c.picks);
        world.engine.destroy(&b);
    }
    // A tap that hits no collider at all does nothing either.
    platform::GameObject& off = world.button("Play", {-3, -2, 0});
    s.bind(off, "play");
    off.collider->enabled = false;
    world.tap(off);
    world.run(60);
    EXPECT_TRUE(s.picks.empty());
    EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
}

TEST_F(MenuTapsTest, PulseLandsExactlyOnTheStartAndTapsWaitForIt) {
    TestScreen& s = screen();
    const Vec3 start{1.7f, 0.9f, -1.3f};
    platform::GameObject& play = world.button("Play", {0, 0, 0}, start);
    s.bind(play, "play");
    world.tap(play, 0);
    world.run();
    ASSERT_EQ(s.picks.size(), 1u);
    EXPECT_FALSE(s.canTap) << "the pulse closes the gate";

    // A second tap while the button swells is ignored; the scale never leaves 110 %.
    world.tap(play, 0);
    float widest = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {  // the pulse is over in about a quarter second
        world.engine.step(MenuWorld::kStep);
        widest = std::max(widest, play.localScale->x);
        EXPECT_EQ(play.localScale->z, start.z) << "the pulse is flat";
    }
    EXPECT_EQ(s.picks.size(), 1u);
    EXPECT_FLOAT_EQ(widest, start.x * 1.1f);
    EXPECT_EQ(play.localScale, start) << "back at exactly its starting scale";
    EXPECT_TRUE(s.canTap);

    // The screen listens again, and the first tap's wait still loads its scene on time.
    world.tap(play, 0);
    world.run();
    EXPECT_EQ(s.picks.size(), 2u);
    EXPECT_EQ(world.engine.activeSceneName(), "Menu-c#");
    world.seconds(0.7);
    EXPECT_EQ(world.engine.activeSceneName(), "Game-c#");
}

TEST_F(MenuTapsTest, PickIsLoggedAndPopsBeforeTheChoiceWhenTheScreenAsks) {
    screen({.logHitName = true, .popOnEveryHit = true});
    platform::GameObject& unlisted = world.button("Poster", {0, 0, 0});
    world.tap(unlisted);
    world.run();
    ASSERT_EQ(world.engine.log().lines(), (std::vector<std::string>{"Poster", "ADShowPop"}));
    EXPECT_EQ(world.hostCalls("ADShowPop"), 1);

    world.engine.destroy(&unlisted);
    world.idle();
    world.run();
    world.engine.log().clearLines();
    platform::GameObject& gone = world.button("Ghost", {0, 0, 0});
    gone.collider->enabled = false;
    world.tap(gone);
    world.run();
    EXPECT_TRUE(world.engine.log().lines().empty()) << "a miss says nothing";
}

}  // namespace

// A screen that has set off for the menu takes no later tap: a purchase, a pack or a level
// tapped during the back button's wait changes nothing.
TEST(LeavingScreens, TakeNoTapAfterTheBackButton) {
    struct Case {
        const char* scene;
        const char* button;
        const char* key;  // what the tap would have written
    };
    const Case cases[] = {
        {"Shop-c#", "shopItem-1", "shopItem-1"},
        {"BuyCoinPack-c#", "coinPack-1", "PlayerMoney"},
        {"LevelSelection-c#", "Level-1", "careerLevelID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testsupport::ShippedGame game;
        game.engine.prefs().setInt("PlayerMoney", 5000);
        ASSERT_TRUE(game.open(c.scene));
        menutest::Finger finger{game.engine};
        finger.run(2);
        finger.tap("BackButton");
        finger.seconds(0.4);  // the pulse is over
        finger.tap(c.button);
        finger.seconds(0.8);
        EXPECT_EQ(game.engine.activeSceneName(), "Menu-c#");
        EXPECT_EQ(game.engine.prefs().getInt("PlayerMoney"), 5000);
        if (std::string(c.key) != "PlayerMoney") {
            EXPECT_FALSE(game.engine.prefs().hasKey(c.key));
        }
    }
}
