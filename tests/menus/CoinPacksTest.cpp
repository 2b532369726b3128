// The coin-pack screen as shipped: its cards, its grants, and the host's two callbacks.
#include <gtest/gtest.h>

#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/HostFakes.h"
#include "support/ShippedGame.h"

using menutest::Finger;
using platform::GameObject;

namespace {

// One visit to the coin-pack screen on a store of its own.
struct CoinVisit {
    // Host and money go in before the scene opens, because the screen shows the amount it read on
    // opening: a later change to the store does not alter its text until a reload.
    void open(int money) {
        game.engine.setHost(&host);
        game.engine.prefs().setInt("PlayerMoney", money);
        ASSERT_TRUE(game.open("BuyCoinPack-c#"));
        game.step();
    }
    std::string moneyText() { return finger.named("MoneyText").text->text; }
    int stored() { return game.engine.prefs().getInt("PlayerMoney"); }
    int linesWith(const std::string& part) { return menutest::linesWith(game.engine, part); }
    // Posts the call; the tests step the game afterwards, before they look at the store or the
    // log.
    void callBack(const char* method) {
        game.engine.postHostCallback("MoneyController", method, std::nullopt);
    }

    // The order matters: host and finger are initialised from game.engine, so game has to be
    // declared before them.
    testsupport::ShippedGame game;
    RecordingHost host{game.engine.log()};
    Finger finger{game.engine};
};

// Inherits the visit so that its tests use the helpers directly; the table test below makes a
// CoinVisit per case instead, to give each card a fresh store.
struct CoinPacksTest : ::testing::Test, CoinVisit {};

// Does without open(), which would store an amount: the case here is a store with no PlayerMoney
// at all, shown as 0.
TEST_F(CoinPacksTest, CardsAreLabelledAndTheMoneyShown) {
    game.engine.setHost(&host);
    ASSERT_TRUE(game.open("BuyCoinPack-c#"));
    game.step();
    EXPECT_EQ(moneyText(), "金钱: 0") << "no money stored yet";
    const std::pair<const char*, const char*> cards[] = {
        {"Pack-1", "250 金钱"}, {"Pack-2", "300 金钱"}, {"Pack-3", "1500 金钱"}};
    for (const auto& [card, amount] : cards) {
        EXPECT_EQ(finger.named(card).findChild("Amount")->text->text, amount);
        EXPECT_EQ(finger.named(card).findChild("Caption")->text->text, "获取金钱");
    }
}

TEST(CoinPackCards, EachGrantsAtOnceAndShowsItAfterTheReload) {
    struct Case {
        const char* card;
        int gained;
        bool advert;
    };
    // Starting from 40, the first card must store 290 and the third 1540. The second leaves the
    // total at 40 and asks the host for its advert with "300" instead.
    for (const Case c : {Case{"coinPack-1", 250, false}, Case{"coinPack-2", 0, true},
                         Case{"coinPack-3", 1500, false}}) {
        SCOPED_TRACE(c.card);
        CoinVisit visit;
        visit.open(40);
        visit.finger.tap(c.card);
        visit.finger.run();
        EXPECT_EQ(visit.stored(), 40 + c.gained) << "saved before any wait";
        EXPECT_EQ(visit.linesWith(c.card), 1) << "the hit's name is logged";
        EXPECT_EQ(visit.linesWith("ADShowPop"), 1);
        EXPECT_EQ(visit.linesWith("ADShowAward:300"), c.advert ? 1 : 0);
        if (c.advert) {
            EXPECT_EQ(visit.host.calls.back(),
                      (RecordingHost::Call{"ADShowAward", std::string("300")}));
        }
        // The reload falls between these two looks, 1.4 s and 1.6 s on, so the old screen still
        // reads 40 at the first one even where the store has changed.
        visit.finger.seconds(1.4);
        EXPECT_EQ(visit.moneyText(), "金钱: 40");
        visit.finger.seconds(0.2);
        EXPECT_EQ(visit.moneyText(), "金钱: " + std::to_string(40 + c.gained));
    }
}

TEST_F(CoinPacksTest, TapsAfterThePulseGrantAgainBeforeTheReload) {
    open(0);
    finger.tap("coinPack-1");
    finger.run();
    // 0.4 s outlasts the pulse that blocks taps but ends well before the reload, so the second tap
    // counts too: 250 + 250 = 500.
    finger.seconds(0.4);
    finger.tap("coinPack-1");
    finger.run();
    EXPECT_EQ(stored(), 500);
}

TEST_F(CoinPacksTest, HostCallbacksGrantByName) {
    open(10);
    callBack("Call_Back300");
    game.step();
    EXPECT_EQ(stored(), 310);
    game.step();
    EXPECT_EQ(moneyText(), "金钱: 10") << "Call_Back300 does not reload";

    // CoinsCallBack adds 400, so 310 + 400 = 710, and unlike Call_Back300 it reloads, which brings
    // the text up to date with both grants.
    callBack("CoinsCallBack");
    game.step(2);  // granted and reloaded at the end of the frame
    EXPECT_EQ(stored(), 710);
    EXPECT_EQ(moneyText(), "金钱: 710");

    // Only the two declared callbacks reach the screen.
    for (const char* other : {"create", "playSfx", "grant", "coinsCallBack"})
        callBack(other);
    // coinsCallBack differs from a declared name only in the case of its first letter, and still
    // must not match. One step handles all four posts.
    game.step();
    EXPECT_EQ(stored(), 710);
    EXPECT_EQ(linesWith("has no behaviour that takes it"), 4);
}

// The host pays whenever its advert ends, even when the player has gone on to another screen.
TEST_F(CoinPacksTest, CallbackWithoutItsScreenReachesNoOne) {
    open(10);
    finger.tap("BackButton");
    finger.run();
    finger.seconds(1.1);
    ASSERT_EQ(game.engine.activeSceneName(), "Menu-c#");
    game.engine.log().clearLines();
    callBack("Call_Back300");
    game.step();
    EXPECT_EQ(stored(), 10);
    EXPECT_EQ(linesWith("Host callback Call_Back300 reached no one"), 1);

    // Sent as the screen reloads: one screen takes it, once, and the new one shows it.
    ASSERT_TRUE(game.open("BuyCoinPack-c#"));
    finger.tap("coinPack-1");
    finger.run();
    // Stops just short of the reload, and the four steps after the post carry the game across it.
    // The total is 10 + 250 + 300 = 560; taken by both screens, the callback would make it 860.
    finger.seconds(1.48);
    callBack("Call_Back300");
    game.step(4);
    EXPECT_EQ(stored(), 560);
    EXPECT_EQ(moneyText(), "金钱: 560");
}

}  // namespace
