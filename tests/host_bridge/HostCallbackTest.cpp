// Calls from the host into the game: only what a behaviour offers, at the next frame boundary.
#include <gtest/gtest.h>

#include <algorithm>

#include "host_bridge/ADEvent.h"
#include "platform/GameObject.h"
#include "roster/GameBehaviours.h"
#include "support/HostFakes.h"

using platform::Engine;

namespace {

// A stand-in for the coin-pack screen: two calls the host may make, one it may not.
class PiggyBank : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<PiggyBank>& t) {
        t.name("PiggyBank")
            .hostCallable("Grant", &PiggyBank::grant)
            .hostCallable("GrantAmount", &PiggyBank::grantAmount);
    }
    void grant() { ++grants; }
    void grantAmount(const std::string& amount) { amounts.push_back(amount); }
    // Public, but not offered to the host.
    void empty() { ++emptied; }
    void frame() override {
        if (grantsAtFirstUpdate < 0) grantsAtFirstUpdate = grants;
    }

    int grants = 0;
    std::vector<std::string> amounts;
    int emptied = 0;
    int grantsAtFirstUpdate = -1;
};

bool logMentions(Engine& engine, const std::string& a, const std::string& b) {
    const auto& lines = engine.log().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    });
}

TEST(HostCallbackTest, DeclaredMethodsArriveAtTheNextFrameBoundary) {
    Engine engine;
    PiggyBank& bank = engine.createObject("Bank").addBehaviour<PiggyBank>();
    engine.postHostCallback("Bank", "Grant", std::nullopt);
    engine.postHostCallback("Bank", "GrantAmount", std::string("300"));
    EXPECT_EQ(bank.grants, 0) << "nothing is delivered while the host is talking";

    engine.step(0.02);
    EXPECT_EQ(bank.grants, 1);
    EXPECT_EQ(bank.amounts, std::vector<std::string>{"300"});
    EXPECT_EQ(bank.grantsAtFirstUpdate, 1) << "delivered before the frame's updates";

    engine.step(0.02);
    EXPECT_EQ(bank.grants, 1) << "each callback is delivered once";
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST(HostCallbackTest, AnythingElseIsLoggedAndIgnored) {
    Engine engine;
    bunstack::registerGameBehaviours(engine.registry());
    RecordingHost host(engine.log());
    engine.setHost(&host);
    PiggyBank& bank = engine.createObject("Bank").addBehaviour<PiggyBank>();
    engine.createObject("Screen").addBehaviour<bunstack::ADEvent>();

    struct Case {
        const char* object;
        const char* method;
    };
    const std::vector<Case> cases = {
        {"Bank", "empty"},    // public, not offered
        {"Bank", "grant"},    // names are exact
        {"Nobody", "Grant"},  // no such object
        {"Screen", "Quit"},   // the game's screens offer nothing to the host
        {"Screen", "yinsi"},
    };
    for (const auto& c : cases)
        engine.postHostCallback(c.object, c.method, std::nullopt);
    engine.step(0.02);

    EXPECT_EQ(bank.grants, 0);
    EXPECT_EQ(bank.emptied, 0);
    EXPECT_TRUE(host.calls.empty()) << "the screen's buttons were not pressed";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.method);
        EXPECT_TRUE(logMentions(engine, c.object, c.method));
    }
    EXPECT_EQ(engine.log().lines().size(), cases.size()) << "one line per ignored callback";
}

// The host pays out whenever its advert ends; by then the player may have left the screen.
TEST(HostCallbackTest, CallbackAfterItsScreenIsGoneReachesNoOne) {
    Engine engine;
    ListedScenes scenes({"Coins", "Menu"});
    engine.setSceneSource(&scenes);
    ASSERT_TRUE(engine.loadSceneNow("Coins"));
    engine.createObject("Bank").addBehaviour<PiggyBank>();
    engine.loadScene("Menu");
    engine.step(0.02);  // the bank is destroyed and freed with its scene
    ASSERT_EQ(engine.findByName("Bank"), nullptr);

    engine.postHostCallback("Bank", "Grant", std::nullopt);
    engine.step(0.02);
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0],
              "Host callback Grant reached no one: no object named 'Bank' is loaded");
}

}  // namespace
