// The shop as shipped: prices, purchases, the notice, and what the store keeps.
#include <gtest/gtest.h>
#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#endif

#include <algorithm>

#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/ShippedGame.h"

using menutest::Finger;
using platform::GameObject;

namespace {

// One visit to the shop on a store of its own.
struct ShopVisit {
    void open(int money) {
        game.engine.prefs().setInt("PlayerMoney", money);
        ASSERT_TRUE(game.open("Shop-c#"));
        game.step();
    }
    GameObject& named(const std::string& name) { return finger.named(name); }
    std::string moneyText() { return named("MoneyText").text->text; }
    int stored(const std::string& key) { return game.engine.prefs().getInt(key, -1); }
    int linesWith(const std::string& part) { return menutest::linesWith(game.engine, part); }

    testsupport::ShippedGame game;
    Finger finger{game.engine};
};

struct ShopTest : ::testing::Test, ShopVisit {};

TEST_F(ShopTest, ShowsMoneyAndPrices) {
    open(1234);
    EXPECT_EQ(moneyText(), "金钱: 1234");
    EXPECT_EQ(named("Card-1").findChild("PriceTag")->text->text, "$300");
    EXPECT_EQ(named("Card-2").findChild("PriceTag")->text->text, "$750");
    EXPECT_EQ(named("Card-3").findChild("PriceTag")->text->text, "$1500");
    // The tips the game pays, from the same upgrades as the prices.
    EXPECT_EQ(named("Card-1").findChild("Tip")->text->text, "小费 +2");
    EXPECT_EQ(named("Card-2").findChild("Tip")->text->text, "小费 +5");
    EXPECT_EQ(named("Card-3").findChild("Tip")->text->text, "小费 +8");
    EXPECT_EQ(game.engine.findByName("NoMoney"), nullptr) << "the notice waits hidden";
}

TEST_F(ShopTest, ABoughtItemSaysItIsOwnedInsteadOfItsPrice) {
    game.engine.prefs().setInt("shopItem-2", 1);
    open(0);
    EXPECT_EQ(named("Card-1").findChild("PriceTag")->text->text, "$300");
    EXPECT_EQ(named("Card-2").findChild("PriceTag")->text->text, "已拥有");
}

// A purchase at exactly the money goes through and leaves nothing.
TEST(ShopPurchase, BuysOnlyWhatTheMoneyCovers) {
    struct Case {
        int money;
        bool bought;
    };
    const platform::Color green{0, 1, 0, 1};
    for (const Case c : {Case{300, true}, Case{299, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.money);
        ShopVisit visit;
        visit.open(c.money);
        visit.finger.tap("shopItem-1");
        visit.finger.run();
        const int left = c.bought ? c.money - 300 : c.money;
        EXPECT_EQ(visit.stored("PlayerMoney"), left) << "saved at once";
        EXPECT_EQ(visit.stored("shopItem-1"), c.bought ? 1 : -1);
        EXPECT_EQ(visit.game.engine.findByName("NoMoney") != nullptr, !c.bought);
        visit.finger.seconds(1.1);  // the shop reloads after a purchase
        GameObject& item = visit.named("shopItem-1");
        EXPECT_EQ(item.collider->enabled, !c.bought) << "a bought item lets taps through";
        EXPECT_EQ(item.renderer->material.color == green, c.bought);
        EXPECT_EQ(visit.moneyText(), "金钱: " + std::to_string(left));
        EXPECT_EQ(visit.stored("shopItem-2"), -1) << "only the item tapped";
    }
}

// A tap anywhere on a card buys its item, the price plate included; an owned card takes none.
TEST(ShopPurchase, ACardTakesATapAnywhereOnIt) {
    for (const char* part : {"PricePlate", "PriceTag", "Tip", "Label", "Backdrop"}) {
        for (int card = 1; card <= 3; ++card) {
            SCOPED_TRACE(std::string(part) + " of card " + std::to_string(card));
            ShopVisit visit;
            visit.open(5000);
            const std::string item = "shopItem-" + std::to_string(card);
            visit.finger.tap(*visit.named("Card-" + std::to_string(card)).findChild(part));
            visit.finger.run();
            EXPECT_EQ(visit.stored(item), 1);
            visit.finger.seconds(1.1);
            const int left = visit.stored("PlayerMoney");
            visit.finger.tap(*visit.named("Card-" + std::to_string(card)).findChild(part));
            visit.finger.seconds(1.1);
            EXPECT_EQ(visit.stored("PlayerMoney"), left) << "owned: the tap passes through";
            EXPECT_EQ(visit.game.engine.findByName("NoMoney"), nullptr);
        }
    }
}

TEST_F(ShopTest, NoticeStaysTwoSecondsFromTheLastTapAndSays123Once) {
    open(100);
    finger.tap("shopItem-3");
    finger.run();
    ASSERT_NE(game.engine.findByName("NoMoney"), nullptr);
    finger.seconds(1.0);
    finger.tap("shopItem-2");  // again while it shows: two more seconds from here
    finger.run();
    finger.seconds(1.9);
    EXPECT_NE(game.engine.findByName("NoMoney"), nullptr);
    EXPECT_EQ(linesWith("123"), 0);
    finger.seconds(0.2);
    EXPECT_EQ(game.engine.findByName("NoMoney"), nullptr);
    finger.seconds(3);
    EXPECT_EQ(linesWith("123"), 1);
    EXPECT_EQ(stored("PlayerMoney"), 100);
    const auto& lines = game.engine.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ADShowPop"), 2)
        << "every tap that hits asks for a pop-up";
}

TEST_F(ShopTest, BackButtonReturnsToTheMenu) {
    open(0);
    finger.tap("BackButton");
    finger.run();
    finger.seconds(0.9);
    EXPECT_EQ(game.engine.activeSceneName(), "Shop-c#");
    finger.seconds(0.2);
    EXPECT_EQ(game.engine.activeSceneName(), "Menu-c#");
}

// The web build has no SQLite: this one stands on the SQLite store's own triggers.
#ifndef __EMSCRIPTEN__
// Mended: the purchase dropped what its grouped write answered, so a purchase whose save failed
// after the money was taken still pulsed, rang and reloaded as bought.
TEST_F(ShopTest, APurchaseThatCannotBeSavedIsNotBoughtAndCostsNothing) {
    open(1000);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(game.folder.file("prefs.sqlite").c_str(), &db), SQLITE_OK);
    const char* refuse =
        "CREATE TRIGGER refuseItem BEFORE INSERT ON prefs WHEN NEW.key = 'shopItem-1' "
        "BEGIN SELECT RAISE(ABORT, 'no room for it'); END;";
    EXPECT_EQ(sqlite3_exec(db, refuse, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const platform::ObjectRef shown = named("MoneyText").ref();

    finger.tap("shopItem-1");
    finger.run();
    finger.seconds(1.1);
    EXPECT_TRUE(shown) << "the shop did not reload as after a purchase";
    EXPECT_EQ(stored("PlayerMoney"), 1000) << "the money taken was given back";
    EXPECT_EQ(stored("shopItem-1"), -1);
    EXPECT_EQ(linesWith("none of them was saved"), 1);
    EXPECT_TRUE(named("shopItem-1").collider->enabled) << "still for sale";
    EXPECT_EQ(moneyText(), "金钱: 1000");
    EXPECT_EQ(game.engine.findByName("NoMoney"), nullptr) << "not a matter of money";
}
#endif

}  // namespace
