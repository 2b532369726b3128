// Taps brought by the engine to the object they hit: when in the frame, and who gets one.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ButtonTable.h"
#include "platform/Engine.h"
#include "platform/TapDelivery.h"

using namespace platform;

namespace {

std::vector<std::string>* g_events = nullptr;

void note(const std::string& what) {
    if (g_events) g_events->push_back(what);
}

// One frame's input at a time; nothing once the script has run out.
class Script : public InputSource {
public:
    using Frame = std::function<void(Input&)>;
    void poll(long, Input& input) override {
        input.touches.clear();
        if (frames.empty()) return;
        Frame f = std::move(frames.front());
        frames.pop_front();
        if (f) f(input);
    }
    void mouse(Vec2 at, bool down, bool up) {
        frames.push_back([=](Input& in) {
            in.mouse = at;
            in.mouseDown = down;
            in.mouseHeld = down && !up;
            in.mouseUp = up;
        });
    }
    void touch(Vec2 at, TouchPhase phase) {
        frames.push_back([=](Input& in) { in.touches.push_back({phase, at}); });
    }
    std::deque<Frame> frames;
};

// A button: listens for taps on its own object from its first frame on.
class Listener : public Behaviour {
public:
    static void describe(TypeBuilder<Listener>& t) { t.name("Listener"); }
    std::string label = "button";
    int taps = 0;
    std::function<void()> onTap;
    void firstFrame() override { engine().taps().listen<&Listener::tapped>(*this); }

private:
    void tapped() {
        ++taps;
        note(label + ":tap");
        if (onTap) onTap();
    }
};

// Writes its frame steps into the event list, and runs `onFrame` in its frame update.
class Stepper : public Behaviour {
public:
    static void describe(TypeBuilder<Stepper>& t) { t.name("Stepper"); }
    std::string label = "stepper";
    std::function<void()> onFrame;
    void frame() override {
        note(label + ":frame");
        if (onFrame) onFrame();
    }
    void lateFrame() override { note(label + ":late"); }
    Sequence ticking() {
        for (;;) {
            co_await waitFrame();
            note(label + ":seq");
        }
    }
};

// A scene of boxes and buttons on the x axis, played by a script.
struct Stage {
    Stage() { engine.setInputSource(&script); }
    // A unit box with a collider at (x, 0), under `parent` if given.
    GameObject& box(const std::string& name, float x, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.localPosition = {x, 0.0f, 0.0f};
        o.collider.emplace();
        return o;
    }
    Listener& button(const std::string& name, float x, GameObject* parent = nullptr) {
        Listener& l = box(name, x, parent).addBehaviour<Listener>();
        l.label = name;
        return l;
    }
    Vec2 at(float x) { return engine.camera().worldToScreen({x, 0.0f, 0.0f}); }
    void click(float x) {
        script.mouse(at(x), true, false);
        script.mouse(at(x), false, true);
    }
    void play() {
        while (!script.frames.empty())
            engine.step(0.02);
    }

    Engine engine;
    Script script;
};

class TapDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
};

// The press is cast after the frame updates: a panel shown by a frame update in the frame the
// finger lands is pressed where it stands, though its button comes before the one that showed
// it in creation order, and the tap reaches the button after every frame update and before the
// sequences and the late updates.
TEST_F(TapDeliveryTest, TapsComeAfterTheFrameUpdatesAndSeeWhatTheyChanged) {
    Stage s;
    GameObject& panel = s.engine.createObject("panel");
    s.button("button", 0.0f, &panel);
    Stepper& shower = s.engine.createObject("shower").addBehaviour<Stepper>();
    shower.label = "shower";
    s.engine.createObject("later").addBehaviour<Stepper>().label = "later";
    s.engine.step(0.02);  // everyone starts; the button listens
    shower.startSequence(shower.ticking());
    panel.setActive(false);

    shower.onFrame = [&] { panel.setActive(true); };
    s.click(0.0f);
    events.clear();
    s.play();
    const std::vector<std::string> expected = {
        "shower:frame", "later:frame", "shower:seq", "shower:late", "later:late",  // lands
        "shower:frame", "later:frame", "button:tap", "shower:seq",  "shower:late",
        "later:late",  // lifts
    };
    EXPECT_EQ(events, expected);
}

// A collider switched on by a sequence in the frame the finger lands is not there yet when the
// press is cast, so the lift over it taps nothing.
TEST_F(TapDeliveryTest, WhatASequenceChangesCountsFromTheNextFrame) {
    Stage s;
    Stepper& owner = s.engine.createObject("owner").addBehaviour<Stepper>();
    Listener& late = s.button("late", 0.0f);
    late.gameObject().collider->enabled = false;
    s.engine.step(0.02);
    owner.startSequence([](GameObject& target) -> Sequence {
        co_await waitFrame();
        target.collider->enabled = true;
    }(late.gameObject()));
    s.click(0.0f);
    s.play();
    EXPECT_EQ(late.taps, 0);
    s.click(0.0f);
    s.play();
    EXPECT_EQ(late.taps, 1);
}

TEST(TapDelivery, OnlyTheListenersOfTheObjectHitOnWhichThePressBeganAreTold) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> input;
        int left;
        int right;
    };
    const Case cases[] = {
        {"a mouse click", [](Stage& s) { s.click(-2.0f); }, 1, 0},
        {"a touch, held between",
         [](Stage& s) {
             s.script.touch(s.at(2.0f), TouchPhase::Began);
             s.script.touch(s.at(2.0f), TouchPhase::Stationary);
             s.script.touch(s.at(2.0f), TouchPhase::Ended);
         },
         0, 1},
        {"down and up in one frame", [](Stage& s) { s.script.mouse(s.at(2.0f), true, true); }, 0,
         1},
        {"a drag from one button onto the other",
         [](Stage& s) {
             s.script.touch(s.at(-2.0f), TouchPhase::Began);
             s.script.touch(s.at(2.0f), TouchPhase::Moved);
             s.script.touch(s.at(2.0f), TouchPhase::Ended);
         },
         0, 0},
        {"a drag from nothing onto a button",
         [](Stage& s) {
             s.script.mouse(s.at(0.0f), true, false);
             s.script.mouse(s.at(2.0f), false, true);
         },
         0, 0},
        {"off its button and back before the lift",
         [](Stage& s) {
             s.script.touch(s.at(-2.0f), TouchPhase::Began);
             s.script.touch(s.at(0.0f), TouchPhase::Moved);
             s.script.touch(s.at(-2.0f), TouchPhase::Ended);
         },
         1, 0},
        {"one press, one tap: a second lift without a press",
         [](Stage& s) {
             s.script.mouse(s.at(2.0f), true, true);
             s.script.mouse(s.at(2.0f), false, true);
         },
         0, 1},
        {"a lift alone", [](Stage& s) { s.script.mouse(s.at(-2.0f), false, true); }, 0, 0},
        {"from a collider nobody listens on onto a button",
         [](Stage& s) {
             s.script.mouse(s.at(5.0f), true, false);
             s.script.mouse(s.at(-2.0f), false, true);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        Listener& left = s.button("left", -2.0f);
        Listener& right = s.button("right", 2.0f);
        s.box("plain", 5.0f);
        s.engine.step(0.02);
        c.input(s);
        s.play();
        EXPECT_EQ(left.taps, c.left);
        EXPECT_EQ(right.taps, c.right);
    }
}

// Two listeners on one object. One that is switched off, or whose object is switched off or
// destroyed, is told nothing; each is asked again just before its call, so what the first one
// does when told counts for the second at once. (Told by name: the listeners may be freed by
// the time the test looks.)
TEST_F(TapDeliveryTest, ListenersSwitchedOffOrGoneAreToldNothing) {
    using Told = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(Listener& first, Listener& second)> change;
        bool byTheFirst;  // made by the first listener when told, else between press and lift
        Told told;
    };
    const Case cases[] = {
        {"both told, in the order they listened",
         [](Listener&, Listener&) {},
         false,
         {"first:tap", "second:tap"}},
        {"one switched off",
         [](Listener& a, Listener&) { a.enabled = false; },
         false,
         {"second:tap"}},
        {"the object switched off",
         [](Listener& a, Listener&) { a.gameObject().parent()->setActive(false); },
         false,
         {}},
        {"the object destroyed",
         [](Listener& a, Listener&) { a.engine().destroy(&a.gameObject()); },
         false,
         {}},
        {"the second switched off by the first",
         [](Listener&, Listener& b) { b.enabled = false; },
         true,
         {"first:tap"}},
        {"the object switched off by the first",
         [](Listener& a, Listener&) { a.gameObject().parent()->setActive(false); },
         true,
         {"first:tap"}},
        {"the object destroyed by the first",
         [](Listener& a, Listener&) { a.engine().destroy(&a.gameObject()); },
         true,
         {"first:tap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Stage s;
        GameObject& holder = s.engine.createObject("holder");
        Listener& first = s.button("first", 0.0f, &holder);
        Listener& second = first.gameObject().addBehaviour<Listener>();
        second.label = "second";
        s.engine.step(0.02);
        s.script.mouse(s.at(0.0f), true, false);
        if (c.byTheFirst)
            first.onTap = [&] { c.change(first, second); };
        else
            s.script.frames.push_back([&](Input&) { c.change(first, second); });
        s.script.mouse(s.at(0.0f), false, true);
        s.play();
        EXPECT_EQ(events, c.told);
    }
}

// A freed button's listeners go with it: a plain object made after it, likely where it was,
// calls none of them.
TEST_F(TapDeliveryTest, AFreedObjectsListenersAreForgotten) {
    Stage s;
    for (int round = 0; round < 3; ++round) {
        Listener& button = s.button("button", 0.0f);
        s.engine.step(0.02);
        s.click(0.0f);
        s.play();
        s.engine.destroy(&button.gameObject());
        s.engine.step(0.02);  // freed
        GameObject& plain = s.box("plain", 0.0f);
        s.click(0.0f);
        s.play();
        s.engine.destroy(&plain);
        s.engine.step(0.02);
    }
    EXPECT_EQ(events, std::vector<std::string>(3, "button:tap"));
}

// A screen that answers for a table of buttons in its own frame update, by its mode and behind
// its gate, as the menus, the back button, the pause panel and the start card do.
class TableScreen : public Behaviour, public TapDelivery::Screen {
public:
    static void describe(TypeBuilder<TableScreen>& t) {
        t.name("TableScreen").buttonOperation("hit", &TableScreen::hit);
    }
    ButtonTable buttons;
    TapDelivery::Mode mode{};
    bool open = true;
    std::vector<std::string> hits;

    void frame() override { engine().taps().take(*this, *this, mode, open); }
    const ButtonTable& tapTable() const override { return buttons; }
    void tapped(GameObject& hit) override { TapDelivery::invoke(*this, buttons, hit); }
    void bind(const GameObject& button, const char* behaviour = "TableScreen") {
        buttons.entries.push_back({button.ref(), "", behaviour, "hit"});
    }

private:
    Sequence hit(ObjectRef button) {
        hits.push_back(button ? button->name : "?");
        co_return;
    }
};

// Two bound buttons and a plain box, on the stage's x axis.
struct TableStage : Stage {
    explicit TableStage(TapDelivery::Mode mode)
        : screen(engine.createObject("screen").addBehaviour<TableScreen>()) {
        screen.mode = mode;
        screen.bind(box("left", -2.0f));
        screen.bind(box("right", 2.0f));
        box("plain", 5.0f);
        engine.step(0.02);
    }
    TableScreen& screen;
};

using Lift = TapDelivery::On;

TEST(TapDeliveryScreen, TheModeDecidesWhichTapCounts) {
    constexpr TapDelivery::Mode kLift{.on = Lift::Lift, .mouseOnly = false};
    constexpr TapDelivery::Mode kPress{.on = Lift::Press, .mouseOnly = false};
    constexpr TapDelivery::Mode kAnyLift{.on = Lift::AnyLift, .mouseOnly = true};
    constexpr TapDelivery::Mode kMouseLift{.on = Lift::Lift, .mouseOnly = true};
    using Hits = std::vector<std::string>;
    const auto drag = [](float from, float to) {
        return [=](TableStage& s) {
            s.script.mouse(s.at(from), true, false);
            s.script.mouse(s.at(to), false, true);
        };
    };
    const auto touchTap = [](float x) {
        return [=](TableStage& s) {
            s.script.touch(s.at(x), TouchPhase::Began);
            s.script.touch(s.at(x), TouchPhase::Ended);
        };
    };
    const auto touchUnderHeldMouse = [touchTap](TableStage& s) {
        s.script.mouse(s.at(5.0f), true, false);
        touchTap(2.0f)(s);
    };
    struct Case {
        const char* what;
        TapDelivery::Mode mode;
        std::function<void(TableStage&)> input;
        Hits hits;
    };
    const Case cases[] = {
        {"lift: a click", kLift, drag(-2.0f, -2.0f), {"left"}},
        {"lift: a drag onto a button", kLift, drag(-2.0f, 2.0f), {}},
        {"lift: from nothing onto a button", kLift, drag(0.0f, 2.0f), {}},
        {"lift: a touch", kLift, touchTap(2.0f), {"right"}},
        {"lift: a press on what no button is", kLift, drag(5.0f, 5.0f), {}},
        {"press: answers as the finger lands", kPress, drag(-2.0f, 2.0f), {"left"}},
        {"press: a touch landing", kPress, touchTap(2.0f), {"right"}},
        {"any lift: wherever the press began", kAnyLift, drag(-2.0f, 2.0f), {"right"}},
        {"any lift: a lift alone",
         kAnyLift,
         [](TableStage& s) { s.script.mouse(s.at(-2.0f), false, true); },
         {"left"}},
        // The mouse is down on the plain box when a finger lands on a button: the mouse did not
        // go down again, so only a screen that reads the touch takes the tap.
        {"lift: a touch while the mouse is held", kLift, touchUnderHeldMouse, {"right"}},
        {"mouse only: the same touch", kMouseLift, touchUnderHeldMouse, {}},
        {"mouse only: a click", kMouseLift, drag(2.0f, 2.0f), {"right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableStage s(c.mode);
        c.input(s);
        s.play();
        EXPECT_EQ(s.screen.hits, c.hits);
    }
}

// A closed gate (a pulse playing) still notes the press, so the lift after it opens counts where
// the press began; a lift while it is closed taps nothing.
TEST(TapDeliveryScreen, AClosedGateNotesThePressButTakesNoTap) {
    TableStage s({});
    s.screen.open = false;
    s.script.mouse(s.at(-2.0f), true, false);
    s.script.frames.push_back([&](Input& in) {
        s.screen.open = true;
        in.mouse = s.at(-2.0f);
        in.mouseHeld = true;
    });
    s.script.mouse(s.at(-2.0f), false, true);
    s.play();
    EXPECT_EQ(s.screen.hits, std::vector<std::string>{"left"});

    s.screen.open = false;
    s.click(2.0f);
    s.play();
    EXPECT_EQ(s.screen.hits, std::vector<std::string>{"left"});
}

// The one line for a button whose operation has gone: the tap picks and chooses it, and says so.
TEST(TapDeliveryScreen, AButtonWhoseOperationWentSaysSoInOneLine) {
    TableStage s({});
    s.screen.buttons.entries[1].behaviour = "Gone";
    s.engine.log().clearLines();
    s.click(2.0f);
    s.click(-2.0f);
    s.play();
    EXPECT_EQ(s.screen.hits, std::vector<std::string>{"left"});
    EXPECT_EQ(s.engine.log().lines(),
              std::vector<std::string>{"Button right: Gone.hit is no longer there"});
}

// A tap given as if a finger had made it (a key on the focused button, the page's accessible
// layer): the button's own listeners, else the open screen whose table has it; nobody else.
TEST_F(TapDeliveryTest, ATapAsIfTappedReachesWhoAnswersForTheButton) {
    TableStage s({});
    Listener& own = s.button("own", 8.0f);
    GameObject& left = *s.engine.findByName("left");
    GameObject& plain = *s.engine.findByName("plain");
    s.engine.step(0.02);

    EXPECT_TRUE(s.engine.taps().tapAsIf(own.gameObject()));
    EXPECT_EQ(own.taps, 1);
    EXPECT_TRUE(s.engine.taps().tapAsIf(left));
    EXPECT_EQ(s.screen.hits, std::vector<std::string>{"left"});
    EXPECT_FALSE(s.engine.taps().tapAsIf(plain)) << "a button of no table";

    s.screen.open = false;
    s.engine.step(0.02);
    EXPECT_FALSE(s.engine.taps().tapAsIf(left)) << "the gate is closed";
    s.screen.open = true;
    s.engine.step(0.02);
    left.setActive(false);
    EXPECT_FALSE(s.engine.taps().tapAsIf(left)) << "the button is hidden";
    left.setActive(true);
    s.screen.enabled = false;
    EXPECT_FALSE(s.engine.taps().tapAsIf(left)) << "the screen is switched off";
    s.screen.enabled = true;
    EXPECT_TRUE(s.engine.taps().tapAsIf(left));
    EXPECT_EQ(s.screen.hits, (std::vector<std::string>{"left", "left"}));
    EXPECT_EQ(own.taps, 1);
}

}  // namespace

// Listening before the behaviour has started (from create(), or from outside before its first
// frame) stops a debug build with the rule, rather than letting a tap reach it early.
class EarlyListener : public Behaviour {
public:
    static void describe(TypeBuilder<EarlyListener>& t) { t.name("EarlyListener"); }
    void create() override { engine().taps().listen<&EarlyListener::tapped>(*this); }

private:
    void tapped() {}
};

TEST(TapDeliveryDeathTest, ListeningBeforeTheFirstFrameStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the rule is checked in debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            engine.createObject("button").addBehaviour<EarlyListener>();
        },
        "listen for taps from firstFrame\\(\\) on");
    EXPECT_DEATH(
        {
            Stage s;
            Listener& l = s.button("button", 0.0f);
            s.engine.taps().listen(l, [](Behaviour&) {});
        },
        "listen for taps from firstFrame\\(\\) on");
    EXPECT_DEATH(
        {
            Stage s;
            TableScreen& screen = s.engine.createObject("screen").addBehaviour<TableScreen>();
            s.engine.taps().take(screen, screen, {});
        },
        "listen for taps from firstFrame\\(\\) on");
#endif
}
