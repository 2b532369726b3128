// The input script of the headless runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ScriptedInput.h"

using namespace platform;

namespace {

// Feeds small text scripts to a ScriptedInput and checks what the engine's input state shows after
// each step. A script line begins with a frame number, and the first step plays frame 1, so a test
// steps the engine up to the frame it wants and then looks. Positions are written in world units
// but read back in screen pixels, hence the trips through the camera. Tests that repeat over
// several scripts build a new engine each time, because the frame count runs on for as long as an
// engine lives.
class ScriptedInputTest : public ::testing::Test {
protected:
    // The engine gets only a raw pointer, so the caller must hold the returned script for as long
    // as it steps. A failed parse returns null, leaves the reason in lastError and does not touch
    // the engine's input source.
    std::unique_ptr<ScriptedInput> parse(const std::string& text) {
        std::string error;
        auto s = ScriptedInput::parse(text, "play.txt", engine, error);
        lastError = error;
        if (s) engine.setInputSource(s.get());
        return s;
    }
    Engine engine;
    std::string lastError;
};

TEST_F(ScriptedInputTest, TapPressesOnItsFrameAndReleasesOnTheNext) {
    // The comment line and the blank line are skipped, and the tap belongs to frame 2, so the
    // first step must show nothing.
    auto s = parse("// a tap on the plate\n\n2 tap 1.5 -2\n");
    ASSERT_TRUE(s);
    engine.step(0.02);
    EXPECT_FALSE(engine.input().mouseButtonDown());
    engine.step(0.02);
    EXPECT_TRUE(engine.input().mouseButtonDown());
    EXPECT_TRUE(engine.input().mouseButton());
    const Vec3 world = engine.camera().screenToWorld(engine.input().mousePosition(), 10);
    EXPECT_NEAR(world.x, 1.5f, 1e-3f);
    EXPECT_NEAR(world.y, -2.0f, 1e-3f);
    // No script line exists for frame 3: the release comes from the tap itself.
    engine.step(0.02);
    EXPECT_TRUE(engine.input().mouseButtonUp());
    EXPECT_FALSE(engine.input().mouseButton());
}

TEST_F(ScriptedInputTest, TouchStaysAndIsAlsoTheMouse) {
    auto s = parse("1 touch began 0 0\n2 touch moved 1 0\n4 touch ended 1 0\n");
    ASSERT_TRUE(s);
    // Frame 3 has no line, so the finger that moved on frame 2 is reported as Stationary until the
    // lift on frame 4.
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                   TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        engine.step(0.02);
        ASSERT_EQ(engine.input().touchCount(), 1);
        EXPECT_EQ(engine.input().touch(0).phase, phase);
    }
    EXPECT_TRUE(engine.input().mouseButtonUp());
    // An ended touch is still listed on the frame of its lift and is gone one frame later.
    engine.step(0.02);
    EXPECT_EQ(engine.input().touchCount(), 0);
}

// Touch lines of one frame are played in their order, as the mouse lines are: a frame shows at
// most one landing or lift, and what follows it shows on the next frame.
TEST_F(ScriptedInputTest, TouchLinesOfOneFramePlayInTheirOrder) {
    struct Seen {
        TouchPhase phase;
        float x;
    };
    struct Case {
        const char* script;
        std::vector<Seen> frames;  // the touch on frames 1, 2, ...; none after
    };
    // In the second case the landing takes frame 1, so both moves and the lift fall to frame 2,
    // which shows just Ended at x = 4. In the third, the cancel uses up frame 2 and the new
    // landing waits for frame 3. The last lands again without a lift, and that landing also waits
    // a frame, after the move to 2.
    const Case cases[] = {
        {"1 touch began 1 0\n1 touch ended 1 0\n",
         {{TouchPhase::Began, 1}, {TouchPhase::Ended, 1}}},
        {"1 touch began 1 0\n1 touch moved 2 0\n1 touch moved 3 0\n1 touch ended 4 0\n",
         {{TouchPhase::Began, 1}, {TouchPhase::Ended, 4}}},
        {"1 touch began 1 0\n2 touch moved 2 0\n2 touch canceled 3 0\n2 touch began 4 0\n",
         {{TouchPhase::Began, 1},
          {TouchPhase::Canceled, 3},
          {TouchPhase::Began, 4},
          {TouchPhase::Stationary, 4}}},
        {"1 touch began 1 0\n2 touch moved 2 0\n2 touch began 5 0\n",
         {{TouchPhase::Began, 1}, {TouchPhase::Moved, 2}, {TouchPhase::Began, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Engine fresh;
        std::string error;
        auto s = ScriptedInput::parse(c.script, "play.txt", fresh, error);
        ASSERT_TRUE(s) << error;
        fresh.setInputSource(s.get());
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            fresh.step(0.02);
            ASSERT_EQ(fresh.input().touchCount(), 1);
            EXPECT_EQ(fresh.input().touch(0).phase, c.frames[f].phase);
            EXPECT_NEAR(fresh.camera().screenToWorld(fresh.input().touch(0).position).x,
                        c.frames[f].x, 1e-3f);
        }
        // Cases that finish with the finger still down have no lift to check, so they stop at
        // their last listed frame.
        if (c.frames.back().phase == TouchPhase::Ended ||
            c.frames.back().phase == TouchPhase::Canceled) {
            EXPECT_TRUE(fresh.input().mouseButtonUp()) << "the lift is the mouse's too";
            fresh.step(0.02);
            EXPECT_EQ(fresh.input().touchCount(), 0);
            // The question is put for the next frame, the one not yet stepped: lines pushed to a
            // later frame must be used up by then.
            EXPECT_TRUE(s->finished(fresh.time().frameCount() + 1));
        }
    }
}

TEST_F(ScriptedInputTest, TargetsAreLookedUpOnTheirFrame) {
    // Parsing succeeds although neither target exists yet. The plate is created between frames 1
    // and 2, just in time for its line.
    auto s = parse("2 down @Plate\n3 move #customer\n3 key p\n");
    ASSERT_TRUE(s);
    engine.step(0.02);
    GameObject& plate = engine.createObject("Plate");
    plate.localPosition = {2, -3, 0};
    engine.step(0.02);
    EXPECT_NEAR(engine.camera().screenToWorld(engine.input().mousePosition()).x, 2, 1e-3f);
    engine.step(0.02);  // no customer: reported, skipped
    EXPECT_NE(engine.log().lines().back().find("no live object tagged 'customer'"),
              std::string::npos);
    // The key line follows the failed move on the same frame, so this shows that a missing target
    // costs its own line and not the rest of the frame.
    EXPECT_TRUE(engine.input().keyDown(Key::P));
    engine.step(0.02);
    EXPECT_TRUE(engine.input().keyUp(Key::P));
}

// Every key a script can name is the key the game hears, on its frame, and the name the soak
// writes for it reads back as the same key.
TEST_F(ScriptedInputTest, EveryKeyIsReadByTheNameItIsWrittenBy) {
    for (int i = 0; i < platform::kKeyCount; ++i) {
        // The cast relies on the keys being numbered from 0 without gaps; the same number indexes
        // keysDown below.
        const auto key = static_cast<Key>(i);
        SCOPED_TRACE(platform::keyName(key));
        platform::Engine fresh;
        std::string error;
        auto s = ScriptedInput::parse("2 key " + std::string(platform::keyName(key)), "keys.txt",
                                      fresh, error);
        ASSERT_TRUE(s) << error;
        fresh.setInputSource(s.get());
        fresh.step(0.02);
        EXPECT_FALSE(fresh.input().keyDown(key));
        fresh.step(0.02);
        // All keys are looked at, not just the scripted one, so shift+tab may not show up as tab
        // as well.
        for (int k = 0; k < platform::kKeyCount; ++k)
            EXPECT_EQ(fresh.input().keysDown[k], k == i) << platform::keyName(static_cast<Key>(k));
        fresh.step(0.02);
        EXPECT_TRUE(fresh.input().keyUp(key));
    }
    Key read = Key::Escape;
    EXPECT_FALSE(platform::keyNamed("Tab", read));  // names are as written, lower case
    EXPECT_FALSE(platform::keyNamed("shift", read));
}

// The host activity's callbacks, played at a chosen frame as a phone's host would send them.
TEST_F(ScriptedInputTest, HostCallbacksArriveOnTheirFrame) {
    class Bank : public Behaviour {
    public:
        // A host line finds its method by the text registered here, so the script says Grant and
        // not grant. One method takes nothing and the other takes the line's text as a string.
        static void describe(TypeBuilder<Bank>& t) {
            t.name("Bank").hostCallable("Grant", &Bank::grant).hostCallable("Pay", &Bank::pay);
        }
        // The frame number goes into the record so that the final comparison also proves when the
        // call came.
        void grant() { calls.push_back("Grant@" + std::to_string(time().frameCount())); }
        void pay(const std::string& amount) { calls.push_back("Pay " + amount); }
        std::vector<std::string> calls;
    };
    auto s = parse("2 host Bank Grant\n3 host Bank Pay 300\n");
    ASSERT_TRUE(s);
    Bank& bank = engine.createObject("Bank").addBehaviour<Bank>();
    // Four steps go one past the last script line, so a call played twice would lengthen the list
    // and fail the comparison.
    for (int i = 0; i < 4; ++i)
        engine.step(0.02);
    EXPECT_EQ(bank.calls, (std::vector<std::string>{"Grant@2", "Pay 300"}));
}

TEST_F(ScriptedInputTest, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 jump 0 0", "play.txt line 1: unknown action 'jump'"},
        {"\n0 up", "play.txt line 2: expected a frame number from 1, got '0'"},
        {"3 down 1", "play.txt line 1: down needs X Y, @NAME or #TAG"},
        {"3 key q",
         "play.txt line 1: key needs one of escape, p, r, tab, shift+tab, up, down, left, "
         "right, enter, space"},
        {"3 touch pressed 0 0", "play.txt line 1: unknown touch phase 'pressed'"},
        {"3 up now", "play.txt line 1: up takes no arguments"},
        {"2 tap nan 0", "play.txt line 1: X and Y must be finite numbers, got 'nan'"},
        {"1 up\n2 touch began 0 -inf",
         "play.txt line 2: X and Y must be finite numbers, got '-inf'"},
        {"2 move INF 1", "play.txt line 1: X and Y must be finite numbers, got 'INF'"},
        {"2 jump\x1b[2J\a", "play.txt line 1: unknown action 'jump\\x1b[2J\\x07'"},
        {"3 host MoneyController", "play.txt line 1: host needs OBJECT METHOD and maybe TEXT"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_FALSE(parse(text)) << text;
        EXPECT_EQ(lastError, expected);
    }
    EXPECT_TRUE(parse("5 host Shop upGrop nan")) << lastError;  // a text, not a coordinate
}

TEST_F(ScriptedInputTest, AppendedLinesPlayOnTheirFramesAndBadOnesAreRefused) {
    auto s = parse("1 down 0 0\n");
    ASSERT_TRUE(s);
    std::string error;
    // Lines may be added after parsing, here before the first step, and they play on their own
    // frames beside the ones already held.
    ASSERT_TRUE(s->append("3 move 2 1\n4 up\n", error)) << error;
    EXPECT_FALSE(s->append("5 jump 0 0", error));
    // Line numbers start again at 1 for each appended text, while the file name stays the one
    // given to parse.
    EXPECT_EQ(error, "play.txt line 1: unknown action 'jump'");
    for (int i = 0; i < 3; ++i)
        engine.step(0.02);
    const Vec3 world = engine.camera().screenToWorld(engine.input().mousePosition(), 10);
    EXPECT_NEAR(world.x, 2.0f, 1e-3f);
    EXPECT_TRUE(engine.input().mouseButton());
    engine.step(0.02);
    EXPECT_TRUE(engine.input().mouseButtonUp());
    // Frame 5 is the one the refused line named, so it is stepped to see that nothing of it was
    // kept.
    engine.step(0.02);
    EXPECT_FALSE(engine.input().mouseButton()) << "the refused line added nothing";
}

}  // namespace
