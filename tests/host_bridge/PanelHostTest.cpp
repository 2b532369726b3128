// The host activity off the phone, in the game's own panels: it asks before quitting, shows our
// own privacy page, and pays a rewarded advert back by name like a phone's host.
#include "host_bridge/PanelHost.h"

#include <gtest/gtest.h>

#include "PanelWorld.h"
#include "platform/GameObject.h"

using namespace platform;
using bunstack::HostPanels;
using bunstack::PanelHost;
using paneltest::PanelWorld;

namespace {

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
        host = std::make_unique<PanelHost>(engine, *panels, [this] { ++quits; });
    }
    std::string shown() { return panels->panel() ? panels->panel()->name : ""; }
    std::vector<std::string> pageLines() {
        std::vector<std::string> lines;
        for (const GameObject* line : part("Body")->children())
            if (line->text && !line->text->text.empty()) lines.push_back(line->text->text);
        return lines;
    }
};

TEST_F(PanelHostTest, QuitAsksAndClosesOnlyOnYes) {
    host->call("ADShowQuit", std::nullopt);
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
    PanelHost page(engine, *panels, nullptr);
    page.call("ADShowQuit", std::nullopt);
    act("tap @Yes");
    idle();
    EXPECT_TRUE(shown().starts_with(HostPanels::kThanks)) << shown();
}

TEST_F(PanelHostTest, PrivacyPolicyIsOurOwnPage) {
    host->call("YinSiZhengCe", std::nullopt);
    EXPECT_TRUE(shown().starts_with(HostPanels::kPage)) << shown();
    ASSERT_FALSE(pageLines().empty());
    EXPECT_EQ(pageLines().front(), "Bunstack 隐私政策");
}

// Each front-end tells its own truth: where the game is kept and how to clear it, and what a
// confirmed Quit leaves on the screen (the page may stay open though it tries to leave).
TEST_F(PanelHostTest, EachFrontEndHasItsOwnPolicyAndQuit) {
    struct Case {
        const char* name;
        PanelHost::Front front;
        const char* policySays;
        const char* policyNeverSays;
        bool thanks;
    };
    const Case cases[] = {
        {"window", PanelHost::kWindow, "prefs.sqlite", "浏览器", false},
        {"page", PanelHost::kPage, "清除本网站的数据", "prefs.sqlite", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quits = 0;
        const auto quit = [this] { ++quits; };
        PanelHost front(engine, *panels, quit, c.front);
        front.call("YinSiZhengCe", std::nullopt);
        std::string policy;
        for (const std::string& line : pageLines())
            policy += line;
        EXPECT_NE(policy.find(c.policySays), std::string::npos) << policy;
        EXPECT_EQ(policy.find(c.policyNeverSays), std::string::npos) << policy;
        act("tap @Close");
        idle();
        front.call("ADShowQuit", std::nullopt);
        act("tap @Yes");
        idle();
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(shown().starts_with(HostPanels::kThanks), c.thanks) << shown();
    }
}

// There is no account: log out answers so, rather than doing nothing the player can see.
TEST_F(PanelHostTest, LogOutSaysThereIsNoAccount) {
    host->call("Logout", std::nullopt);
    ASSERT_TRUE(shown().starts_with(HostPanels::kPage)) << shown();
    EXPECT_EQ(part("Title")->text->text, "退出登录");
    std::string text;
    for (const std::string& line : pageLines())
        text += line;
    EXPECT_NE(text.find("没有账号"), std::string::npos) << text;
    act("tap @Close");
    idle();
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(quits, 0);
}

// Every panel says what it says in the player's language, its buttons too.
TEST_F(PanelHostTest, PanelsSpeakThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* question;
        const char* yes;
        const char* title;
        const char* advert;
        const char* close;
    };
    const Case cases[] = {
        {"zh", "退出游戏?", "是", "隐私政策", "这里会播放广告。\n奖励: 300 金钱", "关闭"},
        {"en", "Quit?", "Yes", "Privacy policy", "Your advert would play here.\nReward: 300 coins",
         "Close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(engine.setLanguage(c.language));
        host->call("ADShowQuit", std::nullopt);
        EXPECT_EQ(part("Question")->text->text, c.question);
        EXPECT_EQ(part("Yes/Label")->text->text, c.yes);
        act("tap @No");
        idle();
        host->call("YinSiZhengCe", std::nullopt);
        EXPECT_EQ(part("Title")->text->text, c.title);
        EXPECT_EQ(part("Close/Label")->text->text, c.close);
        const std::vector<std::string> lines = pageLines();
        EXPECT_GT(lines.size(), 4u) << "the whole policy, wrapped";
        act("tap @Close");
        idle();
        host->call("ADShowAward", std::string("300"));
        EXPECT_EQ(part("Message")->text->text, c.advert);
        idle(static_cast<int>(HostPanels::kAdvertSeconds / 0.02) + 1);
        act("tap @Close");
        idle();
        EXPECT_FALSE(panels->showing());
    }
}

TEST_F(PanelHostTest, RewardedAdvertPaysTheCoinScreenAfterItHasPlayed) {
    Wallet& wallet = engine.createObject(PanelHost::kRewardObject).addBehaviour<Wallet>();
    host->call("ADShowAward", std::string("300"));
    EXPECT_NE(part("Message")->text->text.find("300"), std::string::npos);
    idle(static_cast<int>(HostPanels::kAdvertSeconds / 0.02) + 1);
    EXPECT_EQ(wallet.rewards, 0) << "not while it plays";
    act("tap @Close");
    idle();  // the release
    EXPECT_EQ(wallet.rewards, 1) << "by name, at the frame it closed";
}

TEST_F(PanelHostTest, AdvertCallsOnlyLog) {
    const std::size_t before = engine.log().lines().size();
    for (const char* method : {"ADShowPop", "ADShowTable", "ADShowNative", "ADShowSceneNative",
                               "MoreExciting", "ADShowMobileType"})
        host->call(method, std::nullopt);
    EXPECT_FALSE(panels->showing());
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(engine.log().lines().size(), before + 6);
    EXPECT_EQ(engine.log().lines()[before], "[host] ADShowPop()");
}

// What a run installs: the panels stand in the input's way, a Quit without a window to close
// ends on thanks, and the input is handed back when the host goes.
TEST_F(PanelHostTest, MadeForARunTakesTheInputAndHandsItBack) {
    engine.setInputSource(hand.get());
    std::string error;
    std::unique_ptr<HostActivity> made = PanelHost::make(engine, nullptr, error);
    ASSERT_TRUE(made) << error;
    EXPECT_NE(engine.inputSource(), hand.get());
    made->call("ADShowQuit", std::nullopt);
    idle();
    act("tap @Yes");
    idle();
    EXPECT_TRUE(engine.sound().silenced()) << "the thanks screen";
    made.reset();
    EXPECT_EQ(engine.inputSource(), hand.get());

    Engine bare;
    EXPECT_FALSE(PanelHost::make(bare, nullptr, error));
    EXPECT_EQ(error, "the host's panels need the template \"Panel-Question\"");
}

}  // namespace
