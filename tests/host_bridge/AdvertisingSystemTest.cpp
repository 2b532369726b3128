// The named calls into the host activity: console line first, then the host's method.
#include <gtest/gtest.h>

#include <functional>

#include "host_bridge/AdvertisingSystem.h"
#include "support/HostFakes.h"

using bunstack::AdvertisingSystem;
using platform::Engine;

namespace {

// One row holds a bridge call and all it must leave behind. Lines and call are kept apart because
// they can differ: ADShowQuit writes no line at all, and ADShowMoreExciting reaches the host under
// the name MoreExciting.
struct HostCallCase {
    const char* label;
    std::function<void()> invoke;
    std::vector<std::string> lines;  // what the console shows
    RecordingHost::Call call;        // what the host receives
};

// The rows are built on the first call and then shared by the tests below. They hold no engine, so
// the same row can run against a recording host, a throwing host or no engine at all.
const std::vector<HostCallCase>& hostCallCases() {
    static const std::vector<HostCallCase> cases = {
        {"ADShowPop", AdvertisingSystem::ADShowPop, {"ADShowPop"}, {"ADShowPop", std::nullopt}},
        {"ADShowNative",
         AdvertisingSystem::ADShowNative,
         {"ADShowNative"},
         {"ADShowNative", std::nullopt}},
        {"ADShowSceneNative",
         AdvertisingSystem::ADShowSceneNative,
         {"ADShowSceneNative"},
         {"ADShowSceneNative", std::nullopt}},
        {"ADShowTable",
         AdvertisingSystem::ADShowTable,
         {"ADShowTable"},
         {"ADShowTable", std::nullopt}},
        {"ADShowQuit", AdvertisingSystem::ADShowQuit, {}, {"ADShowQuit", std::nullopt}},
        {"ADShowMoreExciting",
         AdvertisingSystem::ADShowMoreExciting,
         {"ADShowMoreExciting"},
         {"MoreExciting", std::nullopt}},
        {"ADShowMobileType",
         AdvertisingSystem::ADShowMobileType,
         {"ADShowMobileType"},
         {"ADShowMobileType", std::nullopt}},
        {"ADShowAward 300",
         [] { AdvertisingSystem::ADShowAward("300"); },
         {"ADShowAward:300"},
         {"ADShowAward", "300"}},
        {"ADShowAward empty",
         [] { AdvertisingSystem::ADShowAward(""); },
         {"ADShowAward:"},
         {"ADShowAward", ""}},
        {"YinSiZhengCe",
         AdvertisingSystem::YinSiZhengCe,
         {"YinSiZhengCe"},
         {"YinSiZhengCe", std::nullopt}},
        {"Logout", AdvertisingSystem::Logout, {"Logout"}, {"Logout", std::nullopt}},
    };
    return cases;
}

TEST(AdvertisingSystemTest, EachCallWritesItsLineThenCallsItsHostMethod) {
    Engine engine;
    RecordingHost host(engine.log());
    engine.setHost(&host);
    for (const auto& c : hostCallCases()) {
        SCOPED_TRACE(c.label);
        // The console and the host both keep adding to their records. Without these two resets the
        // second row would still see ADShowPop's line and count two calls.
        engine.log().clearLines();
        host.calls.clear();
        c.invoke();
        EXPECT_EQ(engine.log().lines(), c.lines);
        // An ASSERT, because the checks below index the first call and must not run on an empty
        // list. It ends the whole test, so later rows go untried.
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0], c.call);
        // ADShowPop must find one line already written when the host is reached, and ADShowQuit
        // none.
        EXPECT_EQ(host.calls[0].linesBefore, c.lines.size()) << "the line goes out before the call";
    }
}

TEST(AdvertisingSystemTest, AFailingHostIsDroppedAfterTheLine) {
    Engine engine;
    ThrowingHost host;
    engine.setHost(&host);
    for (const auto& c : hostCallCases()) {
        SCOPED_TRACE(c.label);
        engine.log().clearLines();
        // The throwing host is never reset between rows, so its counter keeps growing and each row
        // is judged by the difference.
        const int attemptsBefore = host.attempts;
        EXPECT_NO_THROW(c.invoke());
        EXPECT_EQ(engine.log().lines(), c.lines);
        EXPECT_EQ(host.attempts, attemptsBefore + 1) << "tried once, never again";
    }
}

TEST(AdvertisingSystemTest, WithoutARunningEngineNothingHappens) {
    // An engine still running here would take the calls, and the test would no longer show what
    // happens without one.
    ASSERT_EQ(Engine::current(), nullptr);
    for (const auto& c : hostCallCases()) {
        SCOPED_TRACE(c.label);
        EXPECT_NO_THROW(c.invoke());
    }
}

TEST(AdvertisingSystemTest, CallsGoToTheNewestRunningEngine) {
    Engine outer;
    RecordingHost outerHost(outer.log());
    outer.setHost(&outerHost);
    {
        // The inner engine lives until the closing brace. While it exists it takes the calls; once
        // it is destroyed, the outer engine must become the current one again.
        Engine inner;
        RecordingHost innerHost(inner.log());
        inner.setHost(&innerHost);
        AdvertisingSystem::ADShowPop();
        EXPECT_EQ(innerHost.calls.size(), 1u);
        EXPECT_EQ(inner.log().lines(), std::vector<std::string>{"ADShowPop"});
    }
    // Checked before the next call, so a call that had reached both engines would show up here.
    EXPECT_TRUE(outerHost.calls.empty());
    AdvertisingSystem::ADShowPop();
    EXPECT_EQ(outerHost.calls.size(), 1u);
}

}  // namespace
