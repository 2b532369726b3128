// Two games open at once on one store file (each engine holds its own connection, as a second
// process would): each screen changes the money by its own amount, never by writing back the
// total it read when it opened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "menus/MenuWorld.h"
#include "platform/PrefsStore.h"
#include "support/HostFakes.h"
#include "support/RunProgram.h"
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

// Mended: the purchase checked the money inside its transaction but not whether the item was
// still for sale, so a second shop that still showed it took the price again.
TEST_F(OneStoreTwoGames, AnUpgradeAnotherGameBoughtMeanwhileIsRefusedAndCostsNothing) {
    Game otherShop{folder.file("prefs.sqlite")};
    otherShop.open("Shop-c#");
    otherShop.finger.tap("shopItem-1");
    otherShop.finger.run();
    ASSERT_EQ(shop.stored("shopItem-1"), 1);
    ASSERT_EQ(shop.stored("PlayerMoney"), 700);

    shop.finger.tap("shopItem-1");  // this shop still shows it for sale
    shop.finger.run();
    EXPECT_EQ(shop.stored("PlayerMoney"), 700) << "paid once";
    ASSERT_NE(shop.engine().findByName("NoMoney"), nullptr) << "the shop's own notice";
    EXPECT_EQ(shop.finger.named("NoMoney").findChild("Text")->text->text, "已拥有")
        << "not that the money is short";
    platform::GameObject& card = shop.finger.named("shopItem-1");
    EXPECT_FALSE(card.collider->enabled) << "now shown as owned";
    EXPECT_EQ(shop.finger.named("Card-1").findChild("PriceTag")->text->text, "已拥有");

    // Short of money afterwards, the notice says that again.
    shop.finger.seconds(2.1);
    shop.engine().prefs().setInt("PlayerMoney", 100);
    shop.finger.tap("shopItem-2");
    shop.finger.run();
    EXPECT_EQ(shop.finger.named("NoMoney").findChild("Text")->text->text, "金钱不足!");
}

// Games in processes of their own, each with the shop open and the same upgrade for sale, tap it
// at once: one of them buys it, the others show the notice, and the money is taken once.
TEST(OneStoreManyGames, GamesBuyingTheSameUpgradeAtOncePayOnce) {
    SKIP_WITHOUT_PROCESSES();
    constexpr int kStart = 100000;
    for (const int games : {2, 8}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::to_string(games) + " games, round " + std::to_string(round));
            const testsupport::TempDir folder{"many-shops"};
            const std::string path = folder.file("prefs.sqlite");
            platform::PrefsStore::open(path, nullptr)->setInt("PlayerMoney", kStart);
            int ready[2], gate[2], told[2];
            ASSERT_EQ(pipe(ready), 0);
            ASSERT_EQ(pipe(gate), 0);
            ASSERT_EQ(pipe(told), 0);
            std::vector<pid_t> children;
            for (int n = 0; n < games; ++n) {
                const pid_t child = fork();
                ASSERT_NE(child, -1);
                if (child == 0) {
                    close(gate[1]);
                    int code = 0;
                    {  // so that the game's folders go when it does
                        Game game{path};
                        game.open("Shop-c#");
                        char go = 0;
                        if (write(ready[1], "r", 1) != 1 || read(gate[0], &go, 1) != 0) code = 4;
                        game.finger.tap("shopItem-1");
                        game.finger.run();
                        const bool refused = game.engine().findByName("NoMoney") != nullptr;
                        const char said = refused ? 'n' : 'b';
                        if (write(told[1], &said, 1) != 1) code = 5;
                        if (code == 0 && menutest::linesWith(game.engine(), "prefs:") > 0) code = 3;
                    }
                    _exit(code);
                }
                children.push_back(child);
            }
            close(ready[1]);
            for (int n = 0; n < games; ++n) {
                char r = 0;
                ASSERT_EQ(read(ready[0], &r, 1), 1) << "every shop is open before anyone taps";
            }
            close(gate[0]);
            close(gate[1]);
            close(told[1]);
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            }
            int bought = 0, refused = 0;
            for (char said = 0; read(told[0], &said, 1) == 1;)
                (said == 'b' ? bought : refused) += 1;
            close(ready[0]);
            close(told[0]);
            EXPECT_EQ(bought, 1);
            EXPECT_EQ(refused, games - 1);
            auto store = platform::PrefsStore::open(path, nullptr);
            EXPECT_EQ(store->getInt("PlayerMoney"), kStart - 300) << "nobody pays twice";
            EXPECT_EQ(store->getInt("shopItem-1"), 1);
        }
    }
}

}  // namespace
