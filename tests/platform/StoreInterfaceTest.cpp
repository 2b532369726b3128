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
    // Members are destroyed in reverse order, so the store closes first, while the report list it
    // writes to and the folder holding its file still exist.
    testsupport::TempDir dir;
    std::vector<std::string> reports;
    std::unique_ptr<platform::PrefsStore> store;
    // The old store is dropped before the new one is made. A plain assignment would build the new
    // store while the old one still had the same file open. A reference from an earlier call
    // dangles after this one, and the callback keeps `this`, so the struct must stay where it is
    // while a store lives.
    platform::PrefsStore& open() {
        store.reset();
        store = platform::PrefsStore::open(dir.file("prefs.sqlite"),
                                           [this](const std::string& l) { reports.push_back(l); });
        return *store;
    }
};

// The browser store's logic on a stand-in storage that outlives it.
struct StandInStore {
    // Declared before the store, so it is destroyed after it: the store is given its bare address.
    // It also keeps its values from one open() to the next, as a file would.
    testsupport::MemoryStorage storage;
    std::vector<std::string> reports;
    std::unique_ptr<platform::StorageStore> store;
    // Works as FileStore::open does, down to the dangling of earlier references, so a typed test
    // can reopen either kind in the same way.
    platform::StorageStore& open() {
        store.reset();
        store = std::make_unique<platform::StorageStore>(
            &storage, "bunstack.prefs", [this](const std::string& l) { reports.push_back(l); });
        return *store;
    }
};

// A Kind needs an open() that returns a store and a `reports` list. The tests reach it through
// `this->kind`, because the base class depends on the template parameter and a bare `kind` would
// not be found.
template <class Kind>
class StoreInterfaceTest : public ::testing::Test {
protected:
    Kind kind;
};

using Kinds = ::testing::Types<FileStore, StandInStore>;
TYPED_TEST_SUITE(StoreInterfaceTest, Kinds);

TYPED_TEST(StoreInterfaceTest, EachKeyHoldsOneTypeAndOutlivesTheStore) {
    auto& s = this->kind.open();
    // Five writes, but "level" is written twice, first as an int and then as a string. The second
    // replaces the first, type included, which leaves the four keys counted below.
    s.setInt("money", 350);
    s.setFloat("volume", 0.3f);
    s.setString("name", "汉堡 \"quoted\" \n");
    s.setInt("level", 1);
    s.setString("level", "now text");
    // `s` refers to a destroyed store from here on. Reading through the new one shows what was
    // really saved.
    auto& again = this->kind.open();
    EXPECT_TRUE(again.hasKey("money"));
    EXPECT_FALSE(again.hasKey("nothing"));
    EXPECT_EQ(again.getInt("money"), 350);
    // An exact comparison on purpose: the float must come back bit for bit, though the list below
    // shows it as the short text "0.3".
    EXPECT_EQ(again.getFloat("volume"), 0.3f);
    EXPECT_EQ(again.getString("name"), "汉堡 \"quoted\" \n");
    EXPECT_EQ(again.getInt("level", -1), -1);  // another type reads as the default
    EXPECT_EQ(again.getString("level"), "now text");
    EXPECT_EQ(again.getFloat("money", 2.5f), 2.5f);
    EXPECT_EQ(again.getString("nothing", "none"), "none");
    const auto entries = again.list();
    // The entries come in key order: level, money, name, volume. So index 1 is the money and index
    // 3 the volume.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "level");
    EXPECT_EQ(entries[1].key, "money");
    EXPECT_EQ(entries[1].value, "350");
    EXPECT_EQ(entries[3].type, "float");
    EXPECT_EQ(entries[3].value, "0.3");
    // Reading a missing key, or a key of another type, is an ordinary default and not worth a
    // report.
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
    // The NaN spoils the whole batch without throwing: the write before it and the write after it
    // are dropped too, and the call returns false.
    EXPECT_FALSE(s.writeTogether([&] {
        s.setInt("money", 0);
        s.setFloat("broken", NAN);
        s.setInt("lamp", 1);
    }));
    // An exception drops the batch as well, but passes through to the caller.
    EXPECT_THROW(s.writeTogether([&] {
        s.setInt("money", 1);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    auto& again = this->kind.open();
    // 50 comes from the batch that succeeded; the 0 and the 1 belonged to the two that failed.
    EXPECT_EQ(again.getInt("money"), 50);
    EXPECT_EQ(again.getInt("plant"), 1);
    EXPECT_FALSE(again.hasKey("lamp"));
    EXPECT_FALSE(again.hasKey("broken"));
    // The one report is for the NaN. The thrown batch adds none, since its caller already has the
    // exception.
    ASSERT_EQ(this->kind.reports.size(), 1u);
    EXPECT_NE(this->kind.reports[0].find("NaN"), std::string::npos);
}

TYPED_TEST(StoreInterfaceTest, MoneyChangesByAmountsThatStopAtTheEnds) {
    auto& s = this->kind.open();
    EXPECT_EQ(s.addInt("money", 300), 300);
    // 300 plus the largest int would overflow, so the sum stops at the largest int, and that is
    // the value returned.
    EXPECT_EQ(s.addInt("money", std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    s.setInt("money", 40);
    // 50 is more than the 40 held, and a negative amount would add money, so both are refused.
    // Spending exactly what is there is allowed and leaves 0.
    EXPECT_FALSE(s.spendInt("money", 50));
    EXPECT_FALSE(s.spendInt("money", -5));
    EXPECT_TRUE(s.spendInt("money", 40));
    EXPECT_EQ(this->kind.open().getInt("money"), 0);
}

// The browser store alone: what the storage can do to it.
class StorageStoreTest : public ::testing::Test {
protected:
    // Each call gives a separate store on the same storage, so two of them can stand for two open
    // pages. The callback holds the fixture and not the store, so it stays valid for the whole
    // test.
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
    // All keys live together in one storage value, which is why three changes can be saved by a
    // single write.
    const auto saved = platform::StorageStore::decode(storage.values["bunstack.prefs"], why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->size(), 3u);
}

TEST_F(StorageStoreTest, ADamagedValueIsKeptAsideReportedAndTheGameStartsAfresh) {
    // Four kinds of damage: text that is no JSON, a format number the store does not take, an
    // entry with its value missing, and an entry of an unknown type.
    const std::string cases[] = {"{not json", R"({"format": 9, "entries": {}})",
                                 R"({"format": 1, "entries": {"money": ["int"]}})",
                                 R"({"format": 1, "entries": {"money": ["gold", "5"]}})"};
    for (const std::string& damaged : cases) {
        storage.values.clear();
        reports.clear();
        storage.values["bunstack.prefs"] = damaged;
        // The first name for a kept copy is taken, so the damaged value must go to the next number
        // and leave the older copy alone.
        storage.values["bunstack.prefs.damaged-1"] = "an older one";
        auto s = open();
        EXPECT_FALSE(s.hasKey("money")) << damaged;
        EXPECT_EQ(storage.values["bunstack.prefs.damaged-2"], damaged);
        EXPECT_EQ(storage.values["bunstack.prefs.damaged-1"], "an older one");
        ASSERT_EQ(reports.size(), 1u) << damaged;
        EXPECT_NE(reports[0].find("kept aside as 'bunstack.prefs.damaged-2'"), std::string::npos)
            << reports[0];
        // Once the damaged value is out of the way, the store saves to the storage again and does
        // not fall back to memory.
        s.setInt("money", 5);
        EXPECT_FALSE(s.inMemory());
    }
}

TEST_F(StorageStoreTest, NoStorageAtAllSaysSoOnceAndPlaysInMemory) {
    storage.missing = true;
    auto s = open();
    s.setInt("money", 5);
    s.addInt("money", 5);
    EXPECT_EQ(s.getInt("money"), 10);
    EXPECT_TRUE(s.inMemory());
    EXPECT_EQ(storage.writes, 0);
    // Two changes were made, but the missing storage is reported once and not per write.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("private browsing"), std::string::npos);
}

TEST_F(StorageStoreTest, StorageThatFillsKeepsWhatItHoldsSaysSoOnceAndPlaysOn) {
    auto s = open();
    s.setInt("money", 5);
    storage.full = true;
    // The batch counts as kept although it could not be saved: it lives on in memory, and the game
    // goes on from there.
    EXPECT_TRUE(s.writeTogether([&] {
        s.setInt("money", 50);
        s.setInt("plant", 1);
    }));
    // A second save that cannot reach the storage, which must add no second report.
    s.setInt("money", 70);
    EXPECT_EQ(s.getInt("money"), 70);
    EXPECT_TRUE(s.inMemory());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("full"), std::string::npos);
    storage.full = false;
    // A fresh store sees the last value saved before the storage filled. Neither 50 nor 70 got
    // there, and nor did the plant of the failed batch.
    EXPECT_EQ(open().getInt("money"), 5);
    EXPECT_FALSE(open().hasKey("plant"));
}

TEST_F(StorageStoreTest, TwoPagesOfTheGameKeepEachOthersChanges) {
    // Both stores open on empty storage, so a store that trusted what it read at opening would
    // lose the other's changes.
    auto first = open();
    auto second = open();
    first.addInt("PlayerMoney", 300);
    EXPECT_EQ(second.getInt("PlayerMoney"), 300);  // reads what the other page saved
    // The sum must start from the saved 300 and give 550. Starting from this page's opening state
    // would save 250, and the spending of 550 below would be refused.
    second.addInt("PlayerMoney", 250);
    second.setInt("plant", 1);
    first.setInt("level", 3);  // keeps the second page's plant
    EXPECT_TRUE(first.spendInt("PlayerMoney", 550));
    auto third = open();
    EXPECT_EQ(third.getInt("PlayerMoney"), 0);
    EXPECT_EQ(third.getInt("plant"), 1);
    EXPECT_EQ(third.getInt("level"), 3);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
