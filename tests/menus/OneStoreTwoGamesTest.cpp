// Two games open at once on one store file (each engine holds its own connection, as a second
// process would): each screen changes the money by its own amount, never by writing back the
// total it read when it opened.
#include <gtest/gtest.h>

#include <string>

#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/HostFakes.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

using menutest::Finger;

namespace {

struct Game {
    explicit Game(const std::string& storePath) {
        engine().setHost(&host);
        engine().setPrefs(platform::PrefsStore::open(
            storePath, [this](const std::string& line) { engine().log().write(line); }));
    }
    platform::Engine& engine() { return game.engine; }
    int stored(const std::string& key) { return engine().prefs().getInt(key, -1); }
    void open(const std::string& scene) {
        ASSERT_TRUE(game.open(scene));
        game.step();
    }

    testsupport::ShippedGame game;
    RecordingHost host{game.engine.log()};
    Finger finger{game.engine};
};

struct OneStoreTwoGames : ::testing::Test {
    void SetUp() override {
        shop.engine().prefs().setInt("PlayerMoney", 1000);
        shop.open("Shop-c#");
        coins.open("BuyCoinPack-c#");
        ASSERT_EQ(coins.stored("PlayerMoney"), 1000) << "both games read the same file";
    }
    testsupport::TempDir folder{"one-store"};
    Game shop{folder.file("prefs.sqlite")};
    Game coins{folder.file("prefs.sqlite")};
};

TEST_F(OneStoreTwoGames, APurchaseAndACoinPackAtOnceAreBothKept) {
    coins.finger.tap("coinPack-1");
    coins.finger.run();
    shop.finger.tap("shopItem-1");
    shop.finger.run();
    EXPECT_EQ(shop.stored("PlayerMoney"), 1000 + 250 - 300);
    EXPECT_EQ(shop.stored("shopItem-1"), 1);

    // And the other way round: the grant lands after the purchase.
    shop.finger.seconds(1.1);
    shop.finger.tap("shopItem-2");
    shop.finger.run();
    coins.engine().postHostCallback("MoneyController", "Call_Back300", std::nullopt);
    coins.game.step();
    EXPECT_EQ(coins.stored("PlayerMoney"), 950 - 750 + 300);
    EXPECT_EQ(coins.stored("shopItem-2"), 1);
}

TEST_F(OneStoreTwoGames, APurchaseTheMoneyNoLongerCoversShowsTheNotice) {
    // The other game spends most of it while the shop still shows 1000.
    ASSERT_TRUE(coins.engine().prefs().spendInt("PlayerMoney", 800));
    shop.finger.tap("shopItem-1");
    shop.finger.run();
    EXPECT_NE(shop.engine().findByName("NoMoney"), nullptr);
    EXPECT_EQ(shop.stored("PlayerMoney"), 200);
    EXPECT_EQ(shop.stored("shopItem-1"), -1) << "not owned, not paid";
    shop.finger.seconds(1.1);
    EXPECT_EQ(shop.engine().activeSceneName(), "Shop-c#");
    EXPECT_EQ(shop.finger.named("shopItem-1").collider->enabled, true);
}

TEST_F(OneStoreTwoGames, GrantsFromBothGamesAddUp) {
    Game third{folder.file("prefs.sqlite")};
    third.open("BuyCoinPack-c#");
    coins.finger.tap("coinPack-3");
    coins.finger.run();
    third.finger.tap("coinPack-1");
    third.finger.run();
    third.engine().postHostCallback("MoneyController", "CoinsCallBack", std::nullopt);
    third.game.step();
    EXPECT_EQ(shop.stored("PlayerMoney"), 1000 + 1500 + 250 + 400);
}

}  // namespace
