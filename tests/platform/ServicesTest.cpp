// Random numbers, the log, sound sources and the host bridge of the engine.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Saturating.h"

using namespace platform;

namespace {

// Tests four engine services and the saturating integer sums, each test standing alone with its
// own objects. The random generators are compared draw by draw and the sound test moves time on by
// stepping an engine, while the log, host and sum tests call the code directly and look at the
// result.
TEST(RandomTest, RangesAndRepeatability) {
    Random a(42);
    Random b(42);
    bool sawMin = false;
    bool sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(100, 103);
        // Both generators must make the same calls in the same order, as each draw moves the state
        // on. The upper end is left out for ints: 100, 101 and 102 can come, 103 cannot.
        ASSERT_EQ(v, b.range(100, 103));
        ASSERT_GE(v, 100);
        ASSERT_LT(v, 103);
        sawMin |= v == 100;
        sawMaxMinusOne |= v == 102;
        const float f = a.range(0.0f, 1.0f);
        ASSERT_EQ(f, b.range(0.0f, 1.0f));
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.range(5, 5), 5);  // an empty range gives min
    EXPECT_EQ(a.range(5, 2), 5);
    EXPECT_EQ(a.range(2.5f, 2.5f), 2.5f);
}

TEST(LogTest, KeepsLinesAndFeedsSinks) {
    Log log;
    std::vector<std::string> seen;
    log.addSink([&](const std::string& l) { seen.push_back(l); });
    log.write("Order is correct.");
    log.write("");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Order is correct.", ""}));
    EXPECT_EQ(seen, log.lines());
}

TEST(SoundTest, SourcePlaysForTheClipLengthInUnscaledSteps) {
    Engine engine;
    engine.sound().setClipLengths({{"coin", 0.1f}});
    GameObject& o = engine.createObject("o");
    SoundSource& s = o.addSound();
    s.clip.name = "coin";
    s.play();
    EXPECT_TRUE(s.isPlaying());
    engine.time().setTimeScale(0.0f);  // sound does not follow the time scale
    // Four steps make 0.08 s, short of the clip's 0.1 s; the fifth reaches it, though game time
    // stands still.
    for (int i = 0; i < 4; ++i)
        engine.step(0.02);
    EXPECT_TRUE(s.isPlaying());
    engine.step(0.02);
    EXPECT_FALSE(s.isPlaying());
    s.clip.name = "unknown";  // no length: never reported as playing
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

class ThrowingHost : public HostActivity {
public:
    int calls = 0;
    void call(const std::string&, const std::optional<std::string>&) override {
        // Counted before the throw, so the test can tell a call that reached the host from one
        // never made.
        ++calls;
        throw std::runtime_error("no activity");
    }
};

TEST(HostTest, FailingCallIsDropped) {
    Engine engine;
    ThrowingHost host;
    engine.setHost(&host);
    EXPECT_NO_THROW(engine.callHost("ADShowPop", std::nullopt));
    EXPECT_EQ(host.calls, 1);
    engine.setHost(nullptr);
    EXPECT_NO_THROW(engine.callHost("ADShowPop", std::nullopt));
}

}  // namespace

TEST(Saturating, MoneySumsStopAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(platform::saturatingAdd(kMax - 50, 100), kMax);
    EXPECT_EQ(platform::saturatingAdd(kMin + 5, -15), kMin);
    EXPECT_EQ(platform::saturatingAdd(-15, 40), 25);
    EXPECT_EQ(platform::saturatingSub(kMin, 1), kMin);
    // 0 - kMin is one more than kMax, as the negative side of int reaches one further, so the
    // result stops at kMax.
    EXPECT_EQ(platform::saturatingSub(0, kMin), kMax);
    EXPECT_EQ(platform::saturatingMul(5, kMax / 2), kMax);
    EXPECT_EQ(platform::saturatingMul(5, 20), 100);
}
