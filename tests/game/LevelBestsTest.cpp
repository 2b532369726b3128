// A career level's bests: read only when the store holds a sane whole number, kept higher by each
// win, each best on its own.
#include "game/LevelBests.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/PrefsKeys.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace {

using bunstack::LevelBests;
namespace keys = bunstack::prefs_keys;

// Every row starts with a fresh store and log, puts at most one value under level 3's money key
// and reads it back. An accepted value comes back with the log empty, and a refused one comes back
// as nothing with one line logged. No row stores a time, so timeLeft has to stay empty without
// adding a line of its own.
TEST(LevelBests, ReadsOnlySaneWholeNumbersAndSaysWhatItRefused) {
    struct Case {
        const char* what;
        std::function<void(platform::PrefsStore&)> store;
        std::optional<int> money;
        // Absent and refused both read as nullopt; only the log line tells them apart.
        bool logged;
    };
    const std::string key = keys::bestMoneyKey(3);
    // Both ends of the range are accepted: 0 and kMostMoney pass, while -1 and kMostMoney + 1 are
    // the first values refused on either side.
    const Case cases[] = {
        {"absent", [](platform::PrefsStore&) {}, std::nullopt, false},
        {"a best", [&](platform::PrefsStore& s) { s.setInt(key, 341); }, 341, false},
        {"nothing made", [&](platform::PrefsStore& s) { s.setInt(key, 0); }, 0, false},
        {"the most", [&](platform::PrefsStore& s) { s.setInt(key, LevelBests::kMostMoney); },
         LevelBests::kMostMoney, false},
        {"negative", [&](platform::PrefsStore& s) { s.setInt(key, -1); }, std::nullopt, true},
        {"absurd", [&](platform::PrefsStore& s) { s.setInt(key, LevelBests::kMostMoney + 1); },
         std::nullopt, true},
        {"a text", [&](platform::PrefsStore& s) { s.setString(key, "lots"); }, std::nullopt, true},
        {"a float", [&](platform::PrefsStore& s) { s.setFloat(key, 12.5f); }, std::nullopt, true},
        {"a text of -1", [&](platform::PrefsStore& s) { s.setString(key, "-1"); }, std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = platform::PrefsStore::openInMemory();
        platform::Log log;
        c.store(*store);
        const bunstack::LevelBest best = LevelBests::read(*store, log, 3);
        EXPECT_EQ(best.money, c.money);
        EXPECT_FALSE(best.timeLeft);
        // Must stop the test on a mismatch, because lines()[0] is read below.
        ASSERT_EQ(log.lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log.lines()[0].rfind("Best-3-money ", 0), 0u) << log.lines()[0];
        }
    }
}

// The rows share one store and one log, so their order matters: each row expects the highest money
// and the highest time of all wins so far.
TEST(LevelBests, EachWinKeepsWhatItBeats) {
    auto store = platform::PrefsStore::openInMemory();
    platform::Log log;
    struct Win {
        int money;
        int timeLeft;
        int keptMoney;
        int keptTime;
    };
    const Win wins[] = {
        {341, 90, 341, 90},
        {379, 82, 379, 90},  // more money, less time: each best on its own
        {300, 95, 379, 95},
        {379, 95, 379, 95},
        {2147483647, -4, LevelBests::kMostMoney, 95},  // a saturated sum stays within the bound
    };
    for (const Win& w : wins) {
        SCOPED_TRACE(w.money);
        // A failed write ends the test here, since later rows build on what this one stored.
        ASSERT_TRUE(store->writeTogether(
            [&] { LevelBests::keepWin(*store, log, 5, w.money, w.timeLeft); }));
        EXPECT_EQ(store->getInt(keys::bestMoneyKey(5)), w.keptMoney);
        EXPECT_EQ(store->getInt(keys::bestTimeLeftKey(5)), w.keptTime);
    }
    // Level 4 stays without a key, so a win touches its own level only. The empty log shows that
    // neither the first win's absent bests nor the capped sum counts as damage.
    EXPECT_FALSE(store->hasKey(keys::bestMoneyKey(4)));
    EXPECT_TRUE(log.lines().empty());

    // A damaged best is said once and the next win writes over it.
    store->setString(keys::bestTimeLeftKey(5), "forever");
    LevelBests::keepWin(*store, log, 5, 10, 12);
    EXPECT_EQ(store->getInt(keys::bestTimeLeftKey(5)), 12);
    // The 10 just won loses to the stored best, while the 12 is kept although 95 stood there
    // before the text replaced it.
    EXPECT_EQ(store->getInt(keys::bestMoneyKey(5)), LevelBests::kMostMoney);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
