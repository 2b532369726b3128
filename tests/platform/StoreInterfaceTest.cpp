// The store's promises, held by each store behind the one interface: the file store (SQLite
// natively, the browser's storage in the web build) and the browser store's own logic over a
// stand-in storage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"
#include "platform/StorageStore.h"
#include "support/MemoryStorage.h"
#include "support/TempDir.h"

namespace {

// The game's store as the program opens it, on a file of its own.
struct FileStore {
    // Members are destroyed in reverse order, so the store goes first, while its directory and the
    // list its callback appends to still exist.
    testsupport::TempDir dir;
    std::vector<std::string> reports;
    std::unique_ptr<platform::PrefsStore> store;
    // Each call closes the store and opens the same file again, so a second call in a test reads
    // what the file kept. A reference from an earlier call dangles afterwards.
    platform::PrefsStore& open() {
        // Assignment alone would destroy the old store after the new one had opened, leaving two
        // stores on one file for a moment.
        store.reset();
        store = platform::PrefsStore::open(dir.file("prefs.sqlite"),
                                           [this](const std::string& l) { reports.push_back(l); });
        return *store;
    }
};

// The browser store's logic on a stand-in storage that outlives it.
struct StandInStore {
    // Declared before the store, which holds its address, and so destroyed after it.
    testsupport::MemoryStorage storage;
    std::vector<std::string> reports;
    std::unique_ptr<platform::StorageStore> store;
    platform::StorageStore& open() {
        // The old store goes before the new one is built. What the new one knows can then come
        // from `storage` alone.
        store.reset();
        store = std::make_unique<platform::StorageStore>(
            &storage, "bunstack.prefs", [this](const std::string& l) { reports.push_back(l); });
        return *store;
    }
};

template <class Kind>
class StoreInterfaceTest : public ::testing::Test {
protected:
    // A kind has to be default-constructible and offer `open()` and `reports`. A further store
    // joins these tests by meeting that and being added to `Kinds`.
    Kind kind;
};

using Kinds = ::testing::Types<FileStore, StandInStore>;
TYPED_TEST_SUITE(StoreInterfaceTest, Kinds);

TYPED_TEST(StoreInterfaceTest, EachKeyHoldsOneTypeAndOutlivesTheStore) {
    auto& s = this->kind.open();
    s.setInt("money", 350);
    s.setFloat("volume", 0.3f);
    // Non-ASCII text, quotes and a line break would come back changed if the store escaped or
    // encoded its text wrongly.
    s.setString("name", "汉堡 \"quoted\" \n");
    s.setInt("level", 1);
    // The later write replaces the type along with the value, so "level" stays one entry and no
    // longer reads as an int.
    s.setString("level", "now text");
    auto& again = this->kind.open();
    EXPECT_TRUE(again.hasKey("money"));
    EXPECT_FALSE(again.hasKey("nothing"));
    EXPECT_EQ(again.getInt("money"), 350);
    EXPECT_EQ(again.getFloat("volume"), 0.3f);
    EXPECT_EQ(again.getString("name"), "汉堡 \"quoted\" \n");
    EXPECT_EQ(again.getInt("level", -1), -1);  // another type reads as the default
    EXPECT_EQ(again.getString("level"), "now text");
    // An int is not converted for a float reader: the answer is the default 2.5, not 350.
    EXPECT_EQ(again.getFloat("money", 2.5f), 2.5f);
    EXPECT_EQ(again.getString("nothing", "none"), "none");
    const auto entries = again.list();
    // Five writes went to four keys, listed by key: level, money, name, volume. That order is what
    // the fixed indexes below rely on.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "level");
    EXPECT_EQ(entries[1].key, "money");
    EXPECT_EQ(entries[1].value, "350");
    EXPECT_EQ(entries[3].type, "float");
    // 0.3f is not exactly 0.3, but the entry shows the short text, not the long digits of the
    // nearest float.
    EXPECT_EQ(entries[3].value, "0.3");
    // Asking for an absent key or for another type is ordinary use and reports nothing.
    EXPECT_TRUE(this->kind.reports.empty());
}

TYPED_TEST(StoreInterfaceTest, WritesTogetherAreKeptAllOrNone) {
    auto& s = this->kind.open();
    s.setInt("money", 100);
    EXPECT_TRUE(s.writeTogether([&] {
        s.setInt("money", 50);
        s.writeTogether([&] { s.setInt("plant", 1); });  // joins the outer one
        EXPECT_EQ(s.getInt("money"), 50);                // reads see the writes
    }));
    // The NaN does not throw, so the lambda runs to its end. The group still fails as a whole: the
    // money set before the NaN and the lamp set after it are both dropped.
    EXPECT_FALSE(s.writeTogether([&] {
        s.setInt("money", 0);
        s.setFloat("broken", NAN);
        s.setInt("lamp", 1);
    }));
    // An exception undoes the group and then passes on to the caller, which gets no false return
    // to check.
    EXPECT_THROW(s.writeTogether([&] {
        s.setInt("money", 1);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    auto& again = this->kind.open();
    // 50 is from the one group that succeeded; neither the 0 of the failed group nor the 1 of the
    // thrown one remains.
    EXPECT_EQ(again.getInt("money"), 50);
    EXPECT_EQ(again.getInt("plant"), 1);
    EXPECT_FALSE(again.hasKey("lamp"));
    EXPECT_FALSE(again.hasKey("broken"));
    // The NaN accounts for the single report. The exception adds none, as the caller already hears
    // of it.
    ASSERT_EQ(this->kind.reports.size(), 1u);
    EXPECT_NE(this->kind.reports[0].find("NaN"), std::string::npos);
}

TYPED_TEST(StoreInterfaceTest, MoneyChangesByAmountsThatStopAtTheEnds) {
    auto& s = this->kind.open();
    EXPECT_EQ(s.addInt("money", 300), 300);
    // 300 plus the largest int would overflow, so the sum stops at the largest int, and that is
    // what the call returns.
    EXPECT_EQ(s.addInt("money", std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    s.setInt("money", 40);
    EXPECT_FALSE(s.spendInt("money", 50));
    // Spending a negative amount would add money, so it is refused.
    EXPECT_FALSE(s.spendInt("money", -5));
    // Spending the whole balance is allowed. It also shows that the two refused calls left the 40
    // untouched.
    EXPECT_TRUE(s.spendInt("money", 40));
    EXPECT_EQ(this->kind.open().getInt("money"), 0);
}

// The browser store alone: what the storage can do to it.
class StorageStoreTest : public ::testing::Test {
protected:
    // Each call gives a separate store on the same storage, so two held at once act as two open
    // pages, and a fresh one shows what was really saved.
    platform::StorageStore open() {
        return platform::StorageStore(&storage, "bunstack.prefs",
                                      [this](const std::string& l) { reports.push_back(l); });
    }
    testsupport::MemoryStorage storage;
    std::vector<std::string> reports;
};

TEST_F(StorageStoreTest, ACommitIsOneWriteOfEveryKey) {
    auto s = open();
    s.writeTogether([&] {
        s.setInt("PlayerMoney", 10);
        s.setInt("plant", 1);
        s.setString("gameMode", "FREEPLAY");
    });
    EXPECT_EQ(storage.writes, 1);
    s.setInt("PlayerMoney", 10);  // no change, no write
    EXPECT_EQ(storage.writes, 1);
    std::string why;
    // `decode` yields no value for text it cannot read and puts the reason in `why`, which the
    // assertion then prints.
    const auto saved = platform::StorageStore::decode(storage.values["bunstack.prefs"], why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->size(), 3u);
}

TEST_F(StorageStoreTest, ADamagedSaveIsKeptAsideOnceReportedAndTheGameStartsAfresh) {
    // Three ways to be unreadable as a whole: not JSON, a format number other than the 1 used in
    // the good saves here, and JSON that is not an object.
    const std::string cases[] = {"{not json", R"({"format": 9, "entries": {}})", R"([1, 2])"};
    for (const std::string& damaged : cases) {
        storage.values.clear();
        reports.clear();
        storage.values["bunstack.prefs"] = damaged;
        storage.values["bunstack.prefs.damaged"] = "an older one";
        for (int visit = 0; visit < 3; ++visit) {
            auto s = open();
            EXPECT_FALSE(s.hasKey("money")) << damaged;
            // Unreadable text is not a storage failure, so the store goes on using the storage.
            EXPECT_FALSE(s.inMemory());
        }
        // One copy aside, the newest, however often the page is opened.
        EXPECT_EQ(storage.values["bunstack.prefs.damaged"], damaged);
        // The visits change no value, so the unreadable text stays under the main key beside its
        // one copy. That is why three visits give three reports.
        EXPECT_EQ(storage.values.size(), 2u) << damaged;
        ASSERT_EQ(reports.size(), 3u) << damaged;
        EXPECT_NE(reports[0].find("kept aside as 'bunstack.prefs.damaged', starting afresh"),
                  std::string::npos)
            << reports[0];
        auto s = open();
        // The first change replaces the unreadable text, and the next store opened reads 5.
        s.setInt("money", 5);
        EXPECT_EQ(open().getInt("money"), 5) << damaged;
    }
}

// A value that does not read as its type is damaged on its own: said once, the rest kept.
TEST_F(StorageStoreTest, AValueThatIsNotOfItsTypeIsReportedAndTheRestKept) {
    // In turn: not a number, too large for an int, a fraction, a bare JSON number where text is
    // expected, no type and value pair, a float that is not a number, an unknown type, and a pair
    // without its value.
    const std::string cases[] = {R"(["int", "abc"])", R"(["int", "99999999999999999999"])",
                                 R"(["int", "1.5"])", R"(["int", 500])",
                                 R"("500")",          R"(["float", "many"])",
                                 R"(["gold", "5"])",  R"(["int"])"};
    for (const std::string& money : cases) {
        storage.values.clear();
        reports.clear();
        const std::string saved = R"({"format": 1, "entries": {"PlayerMoney": )" + money +
                                  R"(, "plant": ["int", "1"], "language": ["text", "en"]}})";
        storage.values["bunstack.prefs"] = saved;
        auto s = open();
        EXPECT_EQ(s.getInt("PlayerMoney", -1), -1) << money;
        EXPECT_EQ(s.getInt("plant"), 1) << money;
        EXPECT_EQ(s.getString("language"), "en") << money;
        ASSERT_EQ(reports.size(), 1u) << money;
        EXPECT_NE(reports[0].find("'PlayerMoney'"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("the rest is kept"), std::string::npos) << reports[0];
        // The copy aside is the whole saved text, not just the bad entry.
        EXPECT_EQ(storage.values["bunstack.prefs.damaged"], saved) << money;
        // The unreadable value counts as absent, so the sum starts from 0 and gives 300.
        EXPECT_EQ(s.addInt("PlayerMoney", 300), 300);
        EXPECT_EQ(open().getInt("plant"), 1) << money;
    }
}

TEST_F(StorageStoreTest, StorageFullAtTheStartReadsTheSavedGameAndPlaysOnInMemory) {
    storage.values["bunstack.prefs"] =
        R"({"format": 1, "entries": {"PlayerMoney": ["int", "850"], "plant": ["int", "1"]}})";
    storage.full = true;
    auto s = open();
    EXPECT_EQ(s.getInt("PlayerMoney"), 850);
    EXPECT_EQ(s.addInt("PlayerMoney", 300), 1150);
    EXPECT_TRUE(s.inMemory());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("full"), std::string::npos) << reports[0];
    // Full storage and no storage both lead to playing in memory, but the player must be told the
    // right cause.
    EXPECT_EQ(reports[0].find("private browsing"), std::string::npos) << reports[0];
    storage.full = false;
    // The 1150 lived in the first store's memory; the storage still holds the 850 it began with.
    EXPECT_EQ(open().getInt("PlayerMoney"), 850);
}

TEST_F(StorageStoreTest, NoStorageAtAllSaysSoOnceAndPlaysInMemory) {
    storage.missing = true;
    auto s = open();
    s.setInt("money", 5);
    s.addInt("money", 5);
    EXPECT_EQ(s.getInt("money"), 10);
    EXPECT_TRUE(s.inMemory());
    EXPECT_EQ(storage.writes, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("private browsing"), std::string::npos);
}

TEST_F(StorageStoreTest, StorageThatFillsKeepsWhatItHoldsSaysSoOnceAndPlaysOn) {
    auto s = open();
    s.setInt("money", 5);
    storage.full = true;
    // The group counts as made although it could not be stored: it holds in memory, so the caller
    // carries on as usual.
    EXPECT_TRUE(s.writeTogether([&] {
        s.setInt("money", 50);
        s.setInt("plant", 1);
    }));
    storage.full = false;  // nothing more is tried once it was full
    s.setInt("money", 70);
    EXPECT_EQ(s.getInt("money"), 70);
    EXPECT_TRUE(s.inMemory());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("full"), std::string::npos);
    // A new store reads the last value that fitted, 5. Neither the group's 50 nor its plant got
    // through in part.
    EXPECT_EQ(open().getInt("money"), 5);
    EXPECT_FALSE(open().hasKey("plant"));
}

TEST_F(StorageStoreTest, TwoPagesOfTheGameKeepEachOthersChanges) {
    auto first = open();
    auto second = open();
    first.addInt("PlayerMoney", 300);
    EXPECT_EQ(second.getInt("PlayerMoney"), 300);  // reads what the other page saved
    second.addInt("PlayerMoney", 250);
    second.setInt("plant", 1);
    first.setInt("level", 3);  // keeps the second page's plant
    // 300 from the first page and 250 from the second make 550, so this succeeds only if the first
    // page sees the other's grant.
    EXPECT_TRUE(first.spendInt("PlayerMoney", 550));
    auto third = open();
    EXPECT_EQ(third.getInt("PlayerMoney"), 0);
    EXPECT_EQ(third.getInt("plant"), 1);
    EXPECT_EQ(third.getInt("level"), 3);
    EXPECT_TRUE(reports.empty());
}

// Windows that take turns: each change is decided on the value stored when its turn comes, not
// on what its page read, however the turns fall.
class WindowsTest : public StorageStoreTest {
protected:
    WindowsTest() {
        // From here a change waits for `takeTurns()` before it reaches the storage. Until then the
        // window that made it already reads its own result.
        storage.later = true;
        storage.values["bunstack.prefs"] =
            R"({"format": 1, "entries": {"PlayerMoney": ["int", "1000"]}})";
    }
};

TEST_F(WindowsTest, GrantsInTheSameFramesAllArrive) {
    auto first = open();
    auto second = open();
    for (int frame = 0; frame < 100; ++frame) {
        first.addInt("PlayerMoney", 300);
        second.addInt("PlayerMoney", 300);
        // This happens at frames 3, 10 and so on up to 94. The grants of frames 95 to 99 are
        // therefore still waiting after the loop, which is why `first` is not settled there.
        if (frame % 7 == 3) storage.takeTurns();  // now and then a turn comes between frames
    }
    EXPECT_FALSE(first.settled());
    storage.takeTurns();
    EXPECT_TRUE(first.settled() && second.settled());
    // 1000 at the start plus 2 windows x 100 frames x 300 is 61000. A window that wrote back its
    // own total would lose the other's grants.
    EXPECT_EQ(open().getInt("PlayerMoney"), 61000);
    EXPECT_EQ(first.getInt("PlayerMoney"), 61000);
    EXPECT_EQ(first.refused() + second.refused(), 0);
    EXPECT_TRUE(reports.empty());
}

// The purchase as the shop makes it: decided on the item not yet owned and the money there.
using Ending = platform::StorageStore::Ending;
// The checks and both changes share one group, so the money cannot go without the item. `heard` is
// held by reference until the ending is known, so it must outlive the turn.
void buy(platform::StorageStore& s, int price, std::vector<Ending>& heard) {
    s.writeTogether(
        [&] {
            if (s.getInt("shopItem-2") == 1) return;
            if (s.spendInt("PlayerMoney", price)) s.setInt("shopItem-2", 1);
        },
        [&heard](Ending e) { heard.push_back(e); });
}

TEST_F(WindowsTest, ThePurchaseOfAnotherWindowGoesFirstAndTheSecondIsRefusedWhole) {
    auto first = open();
    auto second = open();
    std::vector<Ending> heard;
    buy(first, 600, heard);
    buy(second, 600, heard);  // its page read the item as not yet bought
    // The second window shows its own unsettled result, 1000 - 600. Both purchases look successful
    // until the turns are taken.
    EXPECT_EQ(second.getInt("PlayerMoney"), 400);
    EXPECT_TRUE(heard.empty());
    storage.takeTurns();
    // The first purchase stores the item and 400. The second was decided on no item and 1000,
    // which no longer holds, so none of it is applied.
    EXPECT_EQ(heard, (std::vector<Ending>{Ending::saved, Ending::refused}));
    EXPECT_EQ(second.refused(), 1);
    EXPECT_EQ(first.refused(), 0);
    // After the refusal the second window drops its own result and reads the stored one. 400 means
    // the price was paid once.
    for (auto* s : {&first, &second}) {
        EXPECT_EQ(s->getInt("PlayerMoney"), 400);
        EXPECT_EQ(s->getInt("shopItem-2"), 1);
    }
    EXPECT_EQ(open().getInt("PlayerMoney"), 400);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("another window"), std::string::npos) << reports[0];

    // A change of its own inside a grouped write is not made, and spoils the lot.
    EXPECT_FALSE(first.writeTogether([&] {
        first.setInt("level", 9);
        buy(first, 1, heard);
    }));
    // This ending is heard at once, before any turn. A nested group without an ending callback
    // joins the outer one instead.
    EXPECT_EQ(heard.back(), Ending::failed);
    storage.takeTurns();
    EXPECT_FALSE(open().hasKey("level"));
}

TEST_F(WindowsTest, MoneySpentByAnotherWindowIsNotSpentTwice) {
    auto first = open();
    auto second = open();
    EXPECT_TRUE(first.spendInt("PlayerMoney", 700));
    // True means the money was there as this window saw it, not that the spending is saved. At its
    // turn 300 is left, less than 700, and it is refused.
    EXPECT_TRUE(second.spendInt("PlayerMoney", 700));
    second.setInt("level", 4);  // a change of its own after the refused one still counts
    storage.takeTurns();
    EXPECT_EQ(open().getInt("PlayerMoney"), 300);
    EXPECT_EQ(open().getInt("level"), 4);
    EXPECT_EQ(second.getInt("PlayerMoney"), 300);
    EXPECT_EQ(second.refused(), 1);
}

// What a grouped write that failed or was refused held never rides along with the next one.
TEST_F(StorageStoreTest, AFailedGroupedWriteIsNotSavedWithTheNextOne) {
    auto s = open();
    EXPECT_FALSE(s.writeTogether([&] {
        s.setInt("PlayerMoney", 999);
        s.setFloat("levelTime-1", NAN);
    }));
    // If the failed group's 999 were still in the store's own copy, this write would carry it into
    // the storage.
    s.setInt("level", 2);
    std::string why;
    auto saved = platform::StorageStore::decode(storage.values["bunstack.prefs"], why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->count("PlayerMoney"), 0u);
    EXPECT_EQ(saved->count("level"), 1u);

    storage.later = true;
    auto other = open();
    // This change queues first, so the plant is stored by the time the next group's turn comes,
    // though `s` still reads it as absent.
    other.setInt("plant", 1);
    EXPECT_TRUE(s.writeTogether([&] {
        if (s.getInt("plant") == 0) s.setInt("PlayerMoney", 999);  // decided on no plant
    }));
    // Queued behind the group that will be refused, this has to be saved without the 999 that was
    // held with it.
    s.setInt("level", 3);
    storage.takeTurns();
    saved = platform::StorageStore::decode(storage.values["bunstack.prefs"], why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->count("PlayerMoney"), 0u);
    EXPECT_EQ(saved->at("level").value, "3");
    // Only the group turned down at its turn is counted. The NaN group failed on the spot and is
    // not.
    EXPECT_EQ(s.refused(), 1);
}

}  // namespace
