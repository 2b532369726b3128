// The host activity off the phone, in the game's own panels: it asks before quitting, shows our
// own privacy page, and pays a rewarded advert back by name like a phone's host.
#include "platform/PanelHost.h"

#include <gtest/gtest.h>

#include "PanelWorld.h"
#include "platform/GameObject.h"

using namespace platform;
using paneltest::PanelWorld;

namespace {

// Receives the reward. The host knows only an object name and a method name, so the method is
// registered under kRewardMethod, and the test must put this behaviour on an object called
// kRewardObject.
class Wallet : public Behaviour {
public:
    static void describe(TypeBuilder<Wallet>& t) {
        t.name("Wallet").hostCallable(PanelHost::kRewardMethod, &Wallet::reward);
    }
    void reward() { ++rewards; }
    int rewards = 0;
};

struct PanelHostTest : PanelWorld {
    int quits = 0;
    std::unique_ptr<PanelHost> host;
    void SetUp() override {
        PanelWorld::SetUp();
        host =
            std::make_unique<PanelHost>(engine, *panels, "We keep nothing.", [this] { ++quits; });
    }
    std::string shown() { return panels->panel() ? panels->panel()->name : ""; }
};

TEST_F(PanelHostTest, QuitAsksAndClosesOnlyOnYes) {
    host->call("ADShowQuit", std::nullopt);
    EXPECT_EQ(part("Question")->text->text, "Quit?");
    act("tap @No");
    idle();
    EXPECT_EQ(quits, 0);
    host->call("ADShowQuit", std::nullopt);
    act("tap @Yes");
    idle();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(panels->showing());
}

TEST_F(PanelHostTest, WithoutAWindowToCloseQuitEndsOnThanks) {
    PanelHost page(engine, *panels, "", nullptr);
    page.call("ADShowQuit", std::nullopt);
    act("tap @Yes");
    idle();
    EXPECT_TRUE(shown().starts_with(HostPanels::kThanks)) << shown();
}

TEST_F(PanelHostTest, PrivacyPolicyIsOurOwnPage) {
    host->call("YinSiZhengCe", std::nullopt);
    EXPECT_TRUE(shown().starts_with(HostPanels::kPage)) << shown();
    EXPECT_EQ(part("Title")->text->text, "Privacy policy");
    bool found = false;
    for (const GameObject* line : part("Body")->children())
        found = found || (line->text && line->text->text == "We keep nothing.");
    EXPECT_TRUE(found);
}

TEST_F(PanelHostTest, RewardedAdvertPaysTheCoinScreenAfterItHasPlayed) {
    Wallet& wallet = engine.createObject(PanelHost::kRewardObject).addBehaviour<Wallet>();
    host->call("ADShowAward", std::string("300"));
    EXPECT_NE(part("Message")->text->text.find("300"), std::string::npos);
    idle(static_cast<int>(HostPanels::kAdvertSeconds / 0.02) + 1);
    // The full playing time has passed by now and still nothing is paid: the reward hangs on
    // closing the advert, not on the countdown.
    EXPECT_EQ(wallet.rewards, 0) << "not while it plays";
    act("tap @Close");
    idle();  // the release
    EXPECT_EQ(wallet.rewards, 1) << "by name, at the frame it closed";
}

TEST_F(PanelHostTest, AdvertCallsOnlyLog) {
    // The log may already hold lines from the setup, so the new ones are counted from here: seven
    // calls, seven lines. A call without an argument is logged with empty brackets.
    const std::size_t before = engine.log().lines().size();
    for (const char* method : {"ADShowPop", "ADShowTable", "ADShowNative", "ADShowSceneNative",
                               "MoreExciting", "ADShowMobileType", "Logout"})
        host->call(method, std::nullopt);
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(engine.log().lines().size(), before + 7);
    EXPECT_EQ(engine.log().lines()[before], "[host] ADShowPop()");
}

}  // namespace
