// The small screens that forward to the host bridge or open another scene.
#include <gtest/gtest.h>

#include <functional>

#include "host_bridge/ADEvent.h"
#include "host_bridge/AdShowIcon.h"
#include "host_bridge/yszc.h"
#include "platform/GameObject.h"
#include "roster/GameBehaviours.h"
#include "support/HostFakes.h"
#include "support/SceneFolder.h"

using namespace bunstack;
using platform::Engine;

namespace {

// Puts the three small behaviours on one object in the Setting scene, with a recording host and a
// list of scenes that can be opened. The tests press buttons by calling the behaviours' methods
// directly.
class ScreenBehavioursTest : public ::testing::Test {
protected:
    void SetUp() override {
        bunstack::registerGameBehaviours(engine.registry());
        engine.setHost(&host);
        engine.setSceneSource(&scenes);
        // The scene comes first, because objects go away with the scene they belong to and the
        // screen must outlast the set-up.
        ASSERT_TRUE(engine.loadSceneNow("Setting"));
        platform::GameObject& screen = engine.createObject("Screen");
        events = &screen.addBehaviour<ADEvent>();
        policy = &screen.addBehaviour<yszc>();
        icon = &screen.addBehaviour<AdShowIcon>();
        // Gets the behaviours' first frame over with, and the next line drops whatever it logged.
        // The host's calls are not cleared, so the back test also shows that the set-up makes
        // none.
        engine.step(0.02);
        engine.log().clearLines();
    }

public:
    Engine engine;
    // Built from the engine's log, so it has to stay declared after the engine: members are
    // initialised in the order of their declaration.
    RecordingHost host{engine.log()};
    ListedScenes scenes{{"Loading", "Game-c#", "Menu-c#", "Setting"}};
    ADEvent* events = nullptr;
    yszc* policy = nullptr;
    AdShowIcon* icon = nullptr;
};

TEST_F(ScreenBehavioursTest, ButtonsForwardToTheirHostCalls) {
    struct Case {
        const char* button;
        std::function<void(ScreenBehavioursTest&)> press;
        std::vector<std::string> lines;
        // A list and not a single call, since some buttons must do nothing: both upGrop buttons
        // and ChengeShow expect no line and no call.
        std::vector<RecordingHost::Call> calls;
    };
    const std::vector<Case> cases = {
        {"ADEvent.More",
         [](auto& t) { t.events->More(); },
         {"ADShowMoreExciting"},
         {{"MoreExciting", std::nullopt}}},
        {"ADEvent.yinsi",
         [](auto& t) { t.events->yinsi(); },
         {"YinSiZhengCe"},
         {{"YinSiZhengCe", std::nullopt}}},
        {"ADEvent.Quit", [](auto& t) { t.events->Quit(); }, {}, {{"ADShowQuit", std::nullopt}}},
        {"ADEvent.Logout",
         [](auto& t) { t.events->Logout(); },
         {"Logout"},
         {{"Logout", std::nullopt}}},
        {"ADEvent.upGrop", [](auto& t) { t.events->upGrop(); }, {}, {}},
        {"yszc.yinsi",
         [](auto& t) { t.policy->yinsi(); },
         {"YinSiZhengCe"},
         {{"YinSiZhengCe", std::nullopt}}},
        {"yszc.upGrop", [](auto& t) { t.policy->upGrop(); }, {}, {}},
        {"AdShowIcon.ChengeShow", [](auto& t) { t.icon->ChengeShow(true); }, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine.log().clearLines();
        host.calls.clear();
        c.press(*this);
        // A scene change waits for the end of the frame. Without this step the scene check below
        // would pass even for a button that had asked for another scene.
        engine.step(0.02);
        EXPECT_EQ(engine.log().lines(), c.lines);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(engine.activeSceneName(), "Setting") << "no button but back leaves the screen";
    }
}

TEST_F(ScreenBehavioursTest, BackOpensTheMainMenuAtTheEndOfTheFrame) {
    // Back leaves only a request, so the old scene must still be active until the frame has run.
    policy->back();
    EXPECT_EQ(engine.activeSceneName(), "Setting");
    engine.step(0.02);
    EXPECT_EQ(engine.activeSceneName(), "Menu-c#");
    EXPECT_TRUE(host.calls.empty());
}

// The real loading screen, with a build list whose second entry is not the game.
TEST(LoadingScreenTest, OpensTheSecondSceneOfTheBuildListOnItsFirstFrame) {
    testsupport::SceneFolder assets;
    assets.copyFromGame("scenes/loading.json");
    // Both later entries use this one file, so only the scene's name tells them apart. A loader
    // that looked for the game by name, or took the last entry, would not end up in Next.
    assets.write("scenes/empty.json", R"({"objects": [{"name": "Floor"}]})");
    assets.write("build.json", R"({"scenes": [
        {"name": "Loading", "file": "scenes/loading.json"},
        {"name": "Next", "file": "scenes/empty.json"},
        {"name": "Last", "file": "scenes/empty.json"}]})");
    Engine engine;
    bunstack::registerGameBehaviours(engine.registry());
    ASSERT_EQ(assets.load(engine, "Loading"), "");
    EXPECT_EQ(engine.activeSceneName(), "Loading");

    engine.step(0.02);
    EXPECT_EQ(engine.activeSceneName(), "Next");
    // A second frame would expose a loader that lived through the change and opened a scene again.
    engine.step(0.02);
    EXPECT_EQ(engine.activeSceneName(), "Next") << "the new scene stays put";
    EXPECT_TRUE(engine.log().lines().empty());
}

}  // namespace
