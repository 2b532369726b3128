// Timed sequences: first step inside start, waits in game time, and how they end.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneSource.h"

using namespace platform;

namespace {

class Waiter : public Behaviour {
public:
    static void describe(TypeBuilder<Waiter>& t) { t.name("Waiter"); }
    std::vector<long> resumedAt;  // frame counts
    int steps = 0;

    Sequence waitThenMark(double seconds) {
        ++steps;
        co_await waitSeconds(seconds);
        ++steps;
        resumedAt.push_back(engine().time().frameCount());
    }
    Sequence waitThenTick(double seconds) {
        co_await waitSeconds(seconds);
        for (;;) {
            ++steps;
            co_await waitFrame();
        }
    }
    Sequence forever() {
        for (;;) {
            ++steps;
            co_await waitFrame();
        }
    }
    Sequence once() {
        ++steps;
        co_return;
    }
    Sequence throwAfterFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await waitFrame();
        ++steps;
        throw std::runtime_error("the grill is on fire");
    }
    Sequence destroySelfThenContinue() {
        co_await waitFrame();
        destroy(&gameObject());
        ++steps;  // still runs: memory is reclaimed at the end of the frame
        co_await waitFrame();
        ++steps;  // never reached
    }
};

class SequenceTest : public ::testing::Test {
protected:
    Waiter& make() { return engine.createObject("w").addBehaviour<Waiter>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(0.02);
    }
    Engine engine;
};

TEST_F(SequenceTest, FirstStepRunsInsideStart) {
    Waiter& w = make();
    w.startSequence(w.waitThenMark(1.0));
    EXPECT_EQ(w.steps, 1);
}

TEST_F(SequenceTest, WaitSecondsResumesOnTheFirstFrameThatReachesIt) {
    Waiter& w = make();
    frames(1);  // t = 0.02
    w.startSequence(w.waitThenMark(1.0));
    frames(49);  // t = 1.00: not yet
    EXPECT_TRUE(w.resumedAt.empty());
    frames(1);  // t = 1.02
    ASSERT_EQ(w.resumedAt.size(), 1u);
    EXPECT_EQ(w.resumedAt[0], 51);
}

TEST_F(SequenceTest, WaitZeroResumesOnTheNextFrame) {
    Waiter& w = make();
    w.startSequence(w.waitThenMark(0.0));
    EXPECT_EQ(w.steps, 1);
    frames(1);
    EXPECT_EQ(w.steps, 2);
}

TEST_F(SequenceTest, GameTimeWaitsStandStillAtTimeScaleZero) {
    Waiter& w = make();
    w.startSequence(w.waitThenMark(0.1));
    engine.time().setTimeScale(0.0f);
    frames(100);
    EXPECT_EQ(w.steps, 1);
    engine.time().setTimeScale(1.0f);
    frames(5);
    EXPECT_EQ(w.steps, 2);
}

TEST_F(SequenceTest, EndsWhenOwnerIsDestroyedOrDeactivated) {
    Waiter& a = make();
    Waiter& b = make();
    a.startSequence(a.forever());
    b.startSequence(b.forever());
    frames(2);
    EXPECT_EQ(a.steps, 3);
    engine.destroy(&a.gameObject());
    b.gameObject().setActive(false);
    const int bSteps = b.steps;
    frames(3);
    EXPECT_EQ(b.steps, bSteps);
    b.gameObject().setActive(true);  // reactivating does not bring it back
    frames(2);
    EXPECT_EQ(b.steps, bSteps);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, AfterOthersEndEachSequenceStillEndsWithItsOwnObject) {
    Waiter& done = make();
    Waiter& kept = make();
    Waiter& gone = make();
    done.startSequence(done.waitThenMark(0.0));
    kept.startSequence(kept.forever());
    gone.startSequence(gone.forever());
    frames(2);  // the first has ended and left the list
    ASSERT_EQ(engine.runningSequenceCount(), 2u);
    engine.destroy(&gone.gameObject());
    const int keptSteps = kept.steps;
    frames(2);
    EXPECT_EQ(kept.steps, keptSteps + 2);
    EXPECT_EQ(engine.runningSequenceCount(), 1u);
}

TEST_F(SequenceTest, FrameWaitsAfterAWaitForTimeResumeEveryFrame) {
    Waiter& w = make();
    w.startSequence(w.waitThenTick(0.05));
    frames(2);  // t = 0.04: still waiting
    EXPECT_EQ(w.steps, 0);
    frames(4);  // due at t = 0.06, then every frame
    EXPECT_EQ(w.steps, 4);
}

// An ended sequence keeps its place until the list is tidied: its object destroyed meanwhile,
// its frame is still freed once (the sanitizer build sees a second free).
TEST_F(SequenceTest, ASequenceEndedInItsFirstStepIsGoneAtOnceAndFreedOnce) {
    Waiter& w = make();
    Waiter& other = make();
    other.startSequence(other.forever());
    w.startSequence(w.once());
    EXPECT_EQ(w.steps, 1);
    EXPECT_EQ(engine.runningSequenceCount(), 1u);
    engine.destroy(&w.gameObject());
    frames(2);
    EXPECT_EQ(engine.runningSequenceCount(), 1u);
    EXPECT_EQ(other.steps, 3);
}

// A step that throws ends its sequence, and the throw reaches whoever resumed it: the starter
// for the first step, the frame for later ones. The others run on from the next frame.
TEST_F(SequenceTest, AStepThatThrowsEndsItsSequenceAndTheThrowReachesTheCaller) {
    Waiter& first = make();
    Waiter& failing = make();
    Waiter& last = make();
    first.startSequence(first.forever());
    EXPECT_THROW(failing.startSequence(failing.throwAfterFrames(0)), std::runtime_error);
    EXPECT_EQ(failing.steps, 1);
    EXPECT_EQ(engine.runningSequenceCount(), 1u);

    failing.startSequence(failing.throwAfterFrames(2));
    last.startSequence(last.forever());
    frames(1);
    EXPECT_EQ(engine.runningSequenceCount(), 3u);
    EXPECT_THROW(frames(1), std::runtime_error);
    EXPECT_EQ(failing.steps, 2);
    EXPECT_EQ(engine.runningSequenceCount(), 2u);
    const int firstSteps = first.steps;
    const int lastSteps = last.steps;
    frames(2);
    EXPECT_EQ(failing.steps, 2);
    EXPECT_EQ(first.steps, firstSteps + 2);
    EXPECT_EQ(last.steps, lastSteps + 2);
}

TEST_F(SequenceTest, DeactivatingAParentEndsTheChildsSequences) {
    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent);
    Waiter& w = child.addBehaviour<Waiter>();
    w.startSequence(w.forever());
    parent.setActive(false);
    parent.setActive(true);
    frames(2);
    EXPECT_EQ(w.steps, 1);
}

TEST_F(SequenceTest, ObjectCanDestroyItselfFromItsOwnSequence) {
    Waiter& w = make();
    const ObjectRef ref = w.gameObject().ref();
    w.startSequence(w.destroySelfThenContinue());
    frames(1);
    EXPECT_FALSE(ref);
    frames(3);  // the remaining step never runs and nothing touches freed memory
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    Waiter& w = make();
    w.gameObject().setActive(false);
    w.startSequence(w.waitThenMark(0.0));
    EXPECT_EQ(w.steps, 0);
}

// A scene source with one empty scene, to see a load end every sequence.
class EmptyScenes : public SceneSource {
public:
    bool hasScene(const std::string& name) const override { return name == "Next"; }
    std::optional<std::string> sceneAt(int index) const override {
        return index == 0 ? std::optional<std::string>("Next") : std::nullopt;
    }
    bool stage(Engine&, const std::string& name, StagedScene& out, std::string&) override {
        out.name = name;
        return true;
    }
};

TEST_F(SequenceTest, SceneLoadEndsSequencesAtTheEndOfTheFrame) {
    EmptyScenes scenes;
    engine.setSceneSource(&scenes);
    Waiter& w = make();
    const ObjectRef ref = w.gameObject().ref();
    w.startSequence(w.forever());
    ASSERT_TRUE(engine.loadScene("Next"));
    EXPECT_TRUE(ref);  // carried out at the end of the frame
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
    EXPECT_EQ(engine.activeSceneName(), "Next");
}

TEST_F(SequenceTest, UnknownSceneIsReportedAndChangesNothing) {
    EmptyScenes scenes;
    engine.setSceneSource(&scenes);
    Waiter& w = make();
    const ObjectRef ref = w.gameObject().ref();
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(7));
    frames(1);
    EXPECT_TRUE(ref);
    ASSERT_GE(engine.log().lines().size(), 2u);
    EXPECT_NE(engine.log().lines()[0].find("Nowhere"), std::string::npos);
}

}  // namespace
