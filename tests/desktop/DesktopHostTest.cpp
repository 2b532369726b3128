// The desktop's stand-in for the phone's activity: it asks before quitting, shows our own privacy
// page, and pays a rewarded advert back by name like a phone's host.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/HostDialogs.h"

using namespace platform;
using platform::desktop::DesktopHost;

namespace {

// Stands in for real dialog windows: it keeps what it was asked to show and answers every question
// with the value a test has set. The default is no.
class AnsweringDialogs : public desktop::HostDialogs {
public:
    bool confirm(const std::string& question) override {
        questions.push_back(question);
        return answer;
    }
    void showPage(const std::string& title, const std::string& text) override {
        pages.push_back(title + ": " + text);
    }
    bool answer = false;
    std::vector<std::string> questions;
    std::vector<std::string> pages;
};

class Wallet : public Behaviour {
public:
    static void describe(TypeBuilder<Wallet>& t) {
        // Makes the method callable from the host by its registered name. The host knows no C++
        // type, only the names of object and method.
        t.name("Wallet").hostCallable(DesktopHost::kRewardMethod, &Wallet::reward);
    }
    void reward() { ++rewards; }
    int rewards = 0;
};

// The order of members matters: host is built from engine and dialogs, so it comes after them.
// Closing only counts up here, so a test can go on after it.
struct DesktopHostTest : ::testing::Test {
    Engine engine;
    AnsweringDialogs dialogs;
    int closes = 0;
    DesktopHost host{engine, dialogs, "We keep nothing.", [this] { ++closes; }};
};

TEST_F(DesktopHostTest, QuitClosesOnlyWhenThePlayerSaysYes) {
    host.call("ADShowQuit", std::nullopt);
    EXPECT_EQ(closes, 0);
    dialogs.answer = true;
    // The player is asked again on every call; an earlier no is not remembered.
    host.call("ADShowQuit", std::nullopt);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"Quit?", "Quit?"}));
}

TEST_F(DesktopHostTest, PrivacyPolicyIsOurOwnPage) {
    host.call("YinSiZhengCe", std::nullopt);
    EXPECT_EQ(dialogs.pages, std::vector<std::string>{"Privacy policy: We keep nothing."});
}

TEST_F(DesktopHostTest, RewardedAdvertPaysTheCoinScreenAtTheNextFrame) {
    // The object must carry this very name, since that is how the host finds whom to pay.
    Wallet& wallet = engine.createObject(DesktopHost::kRewardObject).addBehaviour<Wallet>();
    host.call("ADShowAward", std::string("300"));
    // An assertion, because the next line reads the first page and must not run on an empty list.
    ASSERT_EQ(dialogs.pages.size(), 1u);
    EXPECT_NE(dialogs.pages[0].find("300"), std::string::npos);
    EXPECT_EQ(wallet.rewards, 0) << "not from inside the game's own call";
    // The reward waits in the engine until a frame runs, so the caller of ADShowAward never sees
    // its coins change during the call.
    engine.step(0.02);
    EXPECT_EQ(wallet.rewards, 1);
}

TEST_F(DesktopHostTest, AdvertCallsOnlyLog) {
    for (const char* method : {"ADShowPop", "ADShowTable", "ADShowNative", "ADShowSceneNative",
                               "MoreExciting", "ADShowMobileType", "Logout"})
        host.call(method, std::nullopt);
    EXPECT_TRUE(dialogs.pages.empty());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(closes, 0);
    // One line for each of the seven methods, in the order called. A call without an argument is
    // logged with empty brackets.
    ASSERT_EQ(engine.log().lines().size(), 7u);
    EXPECT_EQ(engine.log().lines()[0], "[host] ADShowPop()");
}

}  // namespace
