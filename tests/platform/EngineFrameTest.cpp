// The frame loop: order of steps, creation, destruction and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"

using namespace platform;

namespace {

std::vector<std::string>* g_events = nullptr;

// Writes each step it gets into the shared event list.
class Recorder : public Behaviour {
public:
    static void describe(TypeBuilder<Recorder>& t) {
        t.name("Recorder").field("label", &Recorder::label).field("other", &Recorder::other);
    }
    std::string label = "r";
    ObjectRef other;
    bool spawnOnFrame = false;

    void create() override { note("create"); }
    void firstFrame() override { note("first"); }
    void frame() override {
        note("frame");
        if (spawnOnFrame) {
            spawnOnFrame = false;
            engine().createObject("spawned").addBehaviour<Recorder>();
        }
    }
    void lateFrame() override { note("late"); }
    void note(const std::string& what) {
        if (g_events) g_events->push_back(gameObject().name + ":" + what);
    }
    Sequence ticks() {
        note("seq0");
        co_await waitFrame();
        note("seq1");
        co_await waitFrame();
        note("seq2");
    }
};

class EngineFrameTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    Recorder& make(const std::string& label) {
        GameObject& o = engine.createObject(label);
        Recorder& r = o.addBehaviour<Recorder>();
        r.label = label;
        return r;
    }
    std::vector<std::string> events;
    Engine engine;
};

TEST_F(EngineFrameTest, StepsRunInOrderAndObjectsInCreationOrder) {
    Recorder& a = make("a");
    make("b");
    events.clear();
    engine.step(0.02);
    a.startSequence(a.ticks());  // between frames: first step at once
    engine.step(0.02);
    const std::vector<std::string> expected = {
        "a:first", "b:first", "a:frame", "b:frame", "a:late", "b:late",  // frame 1
        "a:seq0",                                                        // started outside
        "a:frame", "b:frame", "a:seq1",  "a:late",  "b:late",            // frame 2
    };
    EXPECT_EQ(events, expected);
}

TEST_F(EngineFrameTest, ObjectMadeDuringAFrameStartsOnTheNext) {
    Recorder& a = make("a");
    a.spawnOnFrame = true;
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:first", "a:frame", "spawned:create",
                                                "a:late"}));
    events.clear();
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"spawned:first", "a:frame", "spawned:frame",
                                                "a:late", "spawned:late"}));
}

TEST_F(EngineFrameTest, SwitchedOffBehaviourGetsNoUpdatesButItsSequenceRuns) {
    Recorder& a = make("a");
    engine.step(0.02);
    a.startSequence(a.ticks());
    a.enabled = false;
    events.clear();
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:seq1"}));
}

TEST_F(EngineFrameTest, InactiveObjectsGetNoCallsAndAreNotFound) {
    Recorder& a = make("a");
    a.gameObject().tag = std::string("t");
    GameObject& child = engine.createObject("child", &a.gameObject());
    child.tag = std::string("t");
    a.gameObject().setActive(false);
    events.clear();
    engine.step(0.02);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.findWithTag("t"), nullptr);
    EXPECT_FALSE(child.activeInHierarchy());
    a.gameObject().setActive(true);
    EXPECT_EQ(engine.findWithTag("t"), &a.gameObject());
}

TEST_F(EngineFrameTest, DestroyTakesEffectAtOnceAndHandlesReadEmpty) {
    Recorder& a = make("a");
    GameObject& parent = a.gameObject();
    parent.tag = std::string("t");
    GameObject& child = engine.createObject("child", &parent);
    const ObjectRef parentRef = parent.ref();
    const ObjectRef childRef = child.ref();
    engine.step(0.02);
    engine.destroy(&parent);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.findWithTag("t"), nullptr);
    events.clear();
    engine.step(0.02);
    EXPECT_TRUE(events.empty());
    // Two new objects take both freed slots, whichever order they are handed out in; neither
    // is reached through the old handles.
    GameObject& first = engine.createObject("first");
    GameObject& second = engine.createObject("second");
    for (const ObjectRef* old : {&parentRef, &childRef}) {
        EXPECT_EQ(old->get(), nullptr);
        EXPECT_FALSE(*old == first.ref() || *old == second.ref());
    }
    EXPECT_EQ(first.ref().get(), &first);
    EXPECT_EQ(second.ref().get(), &second);
}

TEST_F(EngineFrameTest, DestroyWithDelayCountsGameTime) {
    GameObject& o = engine.createObject("o");
    const ObjectRef ref = o.ref();
    engine.destroy(&o, 0.1f);
    for (int i = 0; i < 4; ++i)
        engine.step(0.02);
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        engine.step(0.02);
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(1.0f);
    engine.step(0.02);
    EXPECT_FALSE(ref);
}

// Takes every update from its base class: the frame loop must still call them.
class InheritedRecorder : public Recorder {
public:
    static void describe(TypeBuilder<InheritedRecorder>& t) { t.name("InheritedRecorder"); }
};

TEST_F(EngineFrameTest, UpdatesInheritedFromABaseClassAreCalled) {
    engine.createObject("heir").addBehaviour<InheritedRecorder>();
    events.clear();
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"heir:first", "heir:frame", "heir:late"}));
}

// Switches the other object off, back on, under a switched-off parent or destroys it, from its
// own frame update.
class Switcher : public Behaviour {
public:
    static void describe(TypeBuilder<Switcher>& t) { t.name("Switcher"); }
    std::function<void()> onFrame;
    void frame() override {
        if (onFrame) onFrame();
    }
};

TEST_F(EngineFrameTest, AChangeMadeByAnEarlierUpdateCountsForLaterOnesTheSameFrame) {
    struct Case {
        const char* what;
        bool offBefore;  // b switched off since its last frame
        std::function<void(Engine&, GameObject& b, GameObject& shelf)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"switched off",
         false,
         [](Engine&, GameObject& b, GameObject&) { b.setActive(false); },
         {}},
        {"switched back on",
         true,
         [](Engine&, GameObject& b, GameObject&) { b.setActive(true); },
         {"b:frame", "b:late"}},
        {"moved under a switched-off parent",
         false,
         [](Engine&, GameObject& b, GameObject& shelf) { b.setParent(&shelf); },
         {}},
        {"destroyed", false, [](Engine& e, GameObject& b, GameObject&) { e.destroy(&b); }, {}},
    };
    for (const Case& c : cases) {
        Engine own;
        GameObject& shelf = own.createObject("shelf");
        shelf.setActive(false);
        Switcher& a = own.createObject("a").addBehaviour<Switcher>();
        GameObject& b = own.createObject("b");
        b.addBehaviour<Recorder>();
        own.step(0.02);  // b starts
        if (c.offBefore) b.setActive(false);
        own.step(0.02);  // nothing changes during this one
        a.onFrame = [&] { c.change(own, b, shelf); };
        events.clear();
        own.step(0.02);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

// Notes its frame update and runs what it is given, for a row of behaviours of one class.
class Relay : public Behaviour {
public:
    static void describe(TypeBuilder<Relay>& t) { t.name("Relay"); }
    std::function<void()> onFrame;
    void frame() override {
        if (g_events) g_events->push_back(gameObject().name + ":frame");
        if (onFrame) onFrame();
    }
};

// The frame loop walks behaviours of one class one after another in one go: a change made by
// one of them counts for the rest of the row the same frame.
TEST_F(EngineFrameTest, AChangeMadeInsideARowOfOneClassCountsForTheRestOfTheRow) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Relay& second, Relay& third)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing", [](Engine&, Relay&, Relay&) {}, {"r1:frame", "r2:frame", "r3:frame"}},
        {"destroyed",
         [](Engine& e, Relay&, Relay& third) { e.destroy(&third.gameObject()); },
         {"r1:frame", "r2:frame"}},
        {"object switched off",
         [](Engine&, Relay&, Relay& third) { third.gameObject().setActive(false); },
         {"r1:frame", "r2:frame"}},
        {"update switched off",
         [](Engine&, Relay& second, Relay&) { second.enabled = false; },
         {"r1:frame", "r3:frame"}},
        {"one of the class made",
         [](Engine& e, Relay&, Relay&) { e.createObject("r4").addBehaviour<Relay>(); },
         {"r1:frame", "r2:frame", "r3:frame"}},
    };
    for (const Case& c : cases) {
        Engine own;
        Relay& first = own.createObject("r1").addBehaviour<Relay>();
        Relay& second = own.createObject("r2").addBehaviour<Relay>();
        Relay& third = own.createObject("r3").addBehaviour<Relay>();
        own.step(0.02);
        own.step(0.02);
        first.onFrame = [&] { c.change(own, second, third); };
        events.clear();
        own.step(0.02);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST_F(EngineFrameTest, ABehaviourCreatedSwitchedOffStartsWhenSwitchedOnInCreationOrder) {
    Recorder& a = make("a");
    a.enabled = false;
    make("b");
    engine.step(0.02);
    engine.step(0.02);
    a.enabled = true;
    make("c");
    events.clear();
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:first", "c:first", "a:frame", "b:frame",
                                                "c:frame", "a:late", "b:late", "c:late"}));
    // Each starts once: a second step has no first frames.
    events.clear();
    engine.step(0.02);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:first"), 0);
}

// Posts work for later from its frame update: a host callback, the app's pause, a delayed destroy.
class Poster : public Behaviour {
public:
    static void describe(TypeBuilder<Poster>& t) {
        t.name("Poster").hostCallable("Ring", &Poster::ring).appPause(&Poster::away);
    }
    std::function<void()> onFrame;
    void frame() override {
        note("frame");
        if (onFrame) std::exchange(onFrame, nullptr)();
    }
    void ring() { note("ring"); }
    void away() { note("away"); }
    void note(const std::string& what) {
        if (g_events) g_events->push_back(gameObject().name + ":" + what);
    }
};

// A frame skips the passes with nothing to do; work posted during an update after quiet frames
// still runs at its place: the pause and the host's call at the start of the next frame, the
// delayed destroy counted from this frame's time.
TEST_F(EngineFrameTest, WorkPostedByAnUpdateAfterQuietFramesRunsAtItsPlace) {
    Poster& a = engine.createObject("a").addBehaviour<Poster>();
    make("b");
    engine.step(0.02);
    engine.step(0.02);
    a.onFrame = [&] {
        engine.postHostCallback("a", "Ring", std::nullopt);
        engine.postAppPause();
        engine.destroy(engine.findByName("b"), 0.03f);  // 0.01 s left after this frame
    };
    events.clear();
    for (int i = 0; i < 3; ++i)
        engine.step(0.02);
    const std::vector<std::string> expected = {
        "a:frame", "b:frame", "b:late",                        // posts
        "a:away",  "a:ring",  "a:frame", "b:frame", "b:late",  // destroyed at its end
        "a:frame",
    };
    EXPECT_EQ(events, expected);
}

// Makes a copy of `original` on creation, so that copies are created inside another creation.
class Nester : public Behaviour {
public:
    static void describe(TypeBuilder<Nester>& t) {
        t.name("Nester").field("original", &Nester::original);
    }
    ObjectRef original;
    void create() override {
        if (original) instantiate(original, {}, {});
    }
};

TEST_F(EngineFrameTest, CopiesMadeInsideACreationStartInTheOrderTheyWereMade) {
    GameObject& inner = engine.createTemplate("inner");
    inner.addBehaviour<Recorder>();
    GameObject& outer = engine.createTemplate("outer");
    outer.addBehaviour<Nester>().original = inner.ref();
    GameObject& outerSecond = engine.createTemplate("outer-last", &outer);
    outerSecond.addBehaviour<Recorder>();
    engine.instantiate(outer, {}, {});
    events.clear();
    engine.step(0.02);
    // The outer copy came first, its inner copy made during its creation next, and the outer
    // copy's child, whose creation ran after, last among the first frames.
    const std::vector<std::string> firsts(events.begin(), events.begin() + 2);
    EXPECT_EQ(firsts, (std::vector<std::string>{"outer-last:first", "inner:first"}));
}

// Asks about the pointer at one screen point on every frame, as a button does.
class Asker : public Behaviour {
public:
    static void describe(TypeBuilder<Asker>& t) { t.name("Asker"); }
    Vec2 point;
    std::string hit;  // by name: the object may be gone by the time the test looks
    void frame() override {
        const auto found = engine().raycast(engine().camera().screenPointToRay(point));
        hit = found ? found->object->name : "";
    }
};

TEST_F(EngineFrameTest, AskersOfOnePointSeeWhatAFreshCastSeesAfterEarlierChanges) {
    struct Case {
        const char* what;
        std::function<void(GameObject& near, GameObject& far, GameObject& panel)> change;
        const char* secondSees;
    };
    const Case cases[] = {
        {"nothing changes", [](GameObject&, GameObject&, GameObject&) {}, "near"},
        {"collider switched off",
         [](GameObject& near, GameObject&, GameObject&) { near.collider->enabled = false; }, "far"},
        {"moved away",
         [](GameObject& near, GameObject&, GameObject&) {
             near.localPosition = {3.0f, 0.0f, 0.0f};
         },
         "far"},
        {"parent moved away",
         [](GameObject& near, GameObject&, GameObject&) {
             near.parent()->localPosition = {3.0f, 0.0f, 0.0f};
         },
         "far"},
        {"collider shrunk off the point",
         [](GameObject& near, GameObject&, GameObject&) {
             near.collider->center = Vec3{2.0f, 0.0f, 0.0f};
         },
         "far"},
        {"a panel appears in front",
         [](GameObject&, GameObject&, GameObject& panel) { panel.setActive(true); }, "panel"},
        {"destroyed",
         [](GameObject& near, GameObject&, GameObject&) { near.engine().destroy(&near); }, "far"},
        {"a collider is added in front",
         [](GameObject&, GameObject& far, GameObject&) {
             GameObject& added = far.engine().createObject("new");
             added.localPosition = {0.0f, 0.0f, -0.5f};
             added.collider.emplace();
         },
         "new"},
    };
    for (const Case& c : cases) {
        Engine own;
        GameObject& holder = own.createObject("holder");
        GameObject& near = own.createObject("near", &holder);
        near.collider.emplace();
        GameObject& far = own.createObject("far");
        far.localPosition = {0.0f, 0.0f, 2.0f};
        far.collider.emplace();
        GameObject& panel = own.createObject("panel");
        panel.localPosition = {0.0f, 0.0f, -1.0f};
        panel.collider.emplace();
        panel.setActive(false);
        const Vec2 point = own.camera().worldToScreen({0.0f, 0.0f, 0.0f});
        Asker& first = own.createObject("first").addBehaviour<Asker>();
        Switcher& changer = own.createObject("changer").addBehaviour<Switcher>();
        Asker& second = own.createObject("second").addBehaviour<Asker>();
        first.point = second.point = point;
        changer.onFrame = [&] { c.change(near, far, panel); };
        own.step(0.02);
        EXPECT_EQ(first.hit, "near") << c.what;
        EXPECT_EQ(second.hit, c.secondSees) << c.what;
    }
}

TEST(PlacementTest, AWorldPlacementFollowsEveryChangeOfTheObjectAndItsParents) {
    Engine engine;
    GameObject& root = engine.createObject("root");
    GameObject& mid = engine.createObject("mid", &root);
    GameObject& leaf = engine.createObject("leaf", &mid);
    leaf.localPosition = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(leaf.position(), (Vec3{1.0f, 0.0f, 0.0f}));
    root.localPosition = {0.0f, 2.0f, 0.0f};
    EXPECT_EQ(leaf.position(), (Vec3{1.0f, 2.0f, 0.0f}));
    mid.localScale = {2.0f, 2.0f, 2.0f};
    EXPECT_EQ(leaf.position(), (Vec3{2.0f, 2.0f, 0.0f}));
    root.localRotation = Quat::fromEuler({0.0f, 0.0f, 90.0f});
    EXPECT_NEAR(leaf.position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(leaf.position().y, 4.0f, 1e-5f);
    // A drag that moves and measures in one go sees the new place.
    leaf.setPosition({5.0f, 5.0f, 0.0f});
    EXPECT_NEAR(distance(leaf.position(), {5.0f, 5.0f, 0.0f}), 0.0f, 1e-5f);
    EXPECT_NEAR(leaf.localToWorld().point({}).x, 5.0f, 1e-5f);
    // Moved to another parent, it is placed against that one.
    GameObject& other = engine.createObject("other");
    other.localPosition = {10.0f, 0.0f, 0.0f};
    leaf.setParent(&other, false);
    EXPECT_EQ(leaf.localToWorld().point({}), (other.localToWorld().point(leaf.localPosition)));
}

TEST_F(EngineFrameTest, TagLookupsAreOldestFirst) {
    for (const char* name : {"first", "second", "third"})
        engine.createObject(name).tag = "customer";
    engine.findWithTag("customer")->setActive(false);
    const auto all = engine.findAllWithTag("customer");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front()->name, "second");
    EXPECT_EQ(all.back()->name, "third");
    EXPECT_EQ(engine.findWithTag("customer")->name, "second");
}

TEST(GameTimeTest, ScaleClampAndSceneClock) {
    GameTime t;
    t.advance(0.5);  // a stall: no step above 0.1 s
    EXPECT_DOUBLE_EQ(t.deltaTimeExact(), 0.1);
    t.setTimeScale(0.0f);
    t.advance(0.02);
    EXPECT_EQ(t.deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(t.timeExact(), 0.1);
    EXPECT_EQ(t.unscaledDeltaTime(), 0.02f);
    t.setTimeScale(2.0f);
    t.advance(0.02);
    EXPECT_NEAR(t.timeExact(), 0.14, 1e-12);
    t.resetSceneClock();
    EXPECT_EQ(t.timeSinceSceneLoad(), 0.0f);
}

}  // namespace

namespace {

// Notes the app's pause; its frame notes the frame's game time.
class Sleeper : public Behaviour {
public:
    static void describe(TypeBuilder<Sleeper>& t) { t.name("Sleeper").appPause(&Sleeper::away); }
    void frame() override {
        if (g_events)
            g_events->push_back(gameObject().name + ":frame " + std::to_string(time().deltaTime()));
    }
    void away() {
        if (g_events) g_events->push_back(gameObject().name + ":away");
        time().setTimeScale(0.0f);
    }
};

class VolumeLog : public SoundBackend {
public:
    void play(int, const std::string&, float) override {}
    void stop(int) override {}
    void setGlobalVolume(float volume) override { heard.push_back(volume); }
    std::vector<float> heard;
};

}  // namespace

// The player looks away: at the start of the next frame, before the clock moves, every active,
// switched-on behaviour that takes the app's pause gets it once, in creation order.
TEST_F(EngineFrameTest, LookingAwayPausesAtTheNextFrameBeforeTheClockMoves) {
    engine.createObject("a").addBehaviour<Sleeper>();
    engine.createObject("off").addBehaviour<Sleeper>().enabled = false;
    engine.createObject("hidden").addBehaviour<Sleeper>();
    engine.findByName("hidden")->setActive(false);
    engine.createObject("b").addBehaviour<Sleeper>();
    engine.step(0.02);
    events.clear();

    engine.setFocus(false);
    EXPECT_TRUE(events.empty()) << "nothing of the game runs outside a frame";
    engine.setFocus(false);  // minimised after losing focus: still one pause
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:away", "b:away", "a:frame 0.000000",
                                                "b:frame 0.000000"}));
    EXPECT_FALSE(engine.hasFocus());

    events.clear();
    engine.setFocus(true);
    engine.step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a:frame 0.000000", "b:frame 0.000000"}))
        << "coming back changes nothing: the game waits";
    engine.setFocus(false);
    engine.step(0.02);
    EXPECT_EQ(events.size(), 6u) << "away again, paused again";
}

// Away, the speakers are silent; the game's own volume is kept for when the player is back.
TEST_F(EngineFrameTest, LookingAwaySilencesTheSpeakersAndKeepsTheGameVolume) {
    VolumeLog speakers;
    engine.sound().setBackend(&speakers);
    engine.sound().setGlobalVolume(0.5f);
    engine.setFocus(false);
    engine.sound().setGlobalVolume(0.8f);  // a scene set up while away
    EXPECT_EQ(engine.sound().globalVolume(), 0.8f);
    engine.setFocus(true);
    EXPECT_EQ(speakers.heard, (std::vector<float>{1.0f, 0.5f, 0.0f, 0.0f, 0.8f}));
    engine.sound().setBackend(nullptr);
}
