#include "platform/PrefsStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::PendingChange;
using platform::PrefsStore;

namespace {

// Returns the whole file as bytes, or an empty string when it cannot be opened; contents() relies
// on that for files this user may not read.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces what the file held. The unnamed stream closes at the end of the statement, so the bytes
// are in place before the caller's next line.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Talks to the file behind the store's back, the way a hand edit or an older build would.
// `leaveLog` closes without folding the log in, as a crash would.
void rawExec(const std::string& file, const std::string& sql, bool leaveLog = false) {
    // SQLite creates the file when it is absent, which lets the cases below build a store of their
    // own shape from nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
    if (leaveLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite frees it, and the result is checked only after the
    // close, so a failing statement leaves no connection open.
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(SQLITE_OK, rc) << message;
}

// Gives the first column of the first row as text, or an empty string when the statement fails or
// finds no row.
std::string rawFirstCell(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string cell;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the statement is finalized.
        cell = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return cell;
}

// Turns each entry into "key|type|value", so that order, types and values are all compared at once
// and a failure prints readable lines.
std::vector<std::string> lines(const std::vector<PrefsStore::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.key + "|" + e.type + "|" + e.value);
    return out;
}

// Every name under `dir` with its bytes, to prove nothing was touched.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        // Folders get a marker instead of bytes, so a newly made empty folder shows up as a
        // difference too.
        files[item.path().string()] = item.is_directory() ? "<folder>" : readBytes(item.path());
    }
    return files;
}

class PrefsStoreFileTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return temp_.file(name); }

    // Opens a store whose reports land in the fixture. The callback keeps a pointer to the
    // fixture, which outlives the stores held by the test bodies.
    std::unique_ptr<PrefsStore> open(const std::string& path) {
        return PrefsStore::open(path, [this](const std::string& line) { reports.push_back(line); });
    }

    testsupport::TempDir temp_;
    std::vector<std::string> reports;
};

// Checks a store that fell back to memory after exactly one report about `path`.
void expectOneReportThenMemory(const std::vector<std::string>& reports, const std::string& path,
                               PrefsStore& store) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers must still
    // look before they use reports[0].
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find(path)) << reports[0];
    // A report must be a single line; runAsAnotherUser() also depends on this when it splits a
    // child's output into reports.
    EXPECT_EQ(std::string::npos, reports[0].find('\n')) << reports[0];
    EXPECT_TRUE(store.inMemory());
    EXPECT_EQ("", store.path());
    // Falling back must leave a working store, so a value is written and read once more.
    store.setInt("coins", 7);
    EXPECT_EQ(7, store.getInt("coins"));
}

TEST(PrefsStoreValues, EachTypeReadsBackOnlyAsItself) {
    // Each case writes at most one value under "k" and then reads it as all three types. Only the
    // type that was written may answer.
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        std::optional<int> asInt;  // nullopt: the default comes back
        std::optional<float> asFloat;
        std::optional<std::string> asText;
    };
    // The length is given because a plain literal would end at the zero byte: three letters, the
    // zero and four bytes of UTF-8 make 8.
    const std::string nulAndUtf8("bun\0\xF0\x9F\x8D\x94", 8);
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"absent", [](PrefsStore&) {}, {}, {}, {}},
        {"int", [](PrefsStore& s) { s.setInt("k", 42); }, 42, {}, {}},
        {"int zero", [](PrefsStore& s) { s.setInt("k", 0); }, 0, {}, {}},
        {"int min", [](PrefsStore& s) { s.setInt("k", INT_MIN); }, INT_MIN, {}, {}},
        {"int max", [](PrefsStore& s) { s.setInt("k", INT_MAX); }, INT_MAX, {}, {}},
        {"float", [](PrefsStore& s) { s.setFloat("k", 0.1f); }, {}, 0.1f, {}},
        {"whole float", [](PrefsStore& s) { s.setFloat("k", 3.0f); }, {}, 3.0f, {}},
        {"tiny float", [](PrefsStore& s) { s.setFloat("k", 1e-45f); }, {}, 1e-45f, {}},
        {"infinite float", [&](PrefsStore& s) { s.setFloat("k", -inf); }, {}, -inf, {}},
        {"digits as text", [](PrefsStore& s) { s.setString("k", "42"); }, {}, {}, "42"},
        {"empty text", [](PrefsStore& s) { s.setString("k", ""); }, {}, {}, ""},
        {"empty view", [](PrefsStore& s) { s.setString("k", std::string_view{}); }, {}, {}, ""},
        {"nul and utf-8", [&](PrefsStore& s) { s.setString("k", nulAndUtf8); }, {}, {}, nulAndUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = PrefsStore::openInMemory();
        c.write(*store);
        // The defaults -1, -1.5 and "dflt" are values that no case writes, so getting one back
        // means the store found nothing of that type.
        EXPECT_EQ(c.asInt.value_or(-1), store->getInt("k", -1));
        EXPECT_EQ(c.asFloat.value_or(-1.5f), store->getFloat("k", -1.5f));
        EXPECT_EQ(c.asText.value_or("dflt"), store->getString("k", "dflt"));
        // The key counts as present whatever its type, even for zero and empty text.
        EXPECT_EQ(c.asInt || c.asFloat || c.asText, store->hasKey("k"));
    }
}

TEST(PrefsStoreValues, KeysAreCaseSensitiveAndMayBeEmpty) {
    auto store = PrefsStore::openInMemory();
    store->setInt("Volume", 3);
    EXPECT_TRUE(store->hasKey("Volume"));
    EXPECT_FALSE(store->hasKey("volume"));
    store->setInt("volume", 8);
    EXPECT_EQ(3, store->getInt("Volume"));
    EXPECT_EQ(8, store->getInt("volume"));

    EXPECT_FALSE(store->hasKey(""));
    // A default string_view carries a null pointer. It has to mean the same key as "", both when
    // looking and after writing.
    EXPECT_FALSE(store->hasKey(std::string_view{}));
    store->setString("", "blank");
    EXPECT_TRUE(store->hasKey(std::string_view{}));
    EXPECT_EQ("blank", store->getString(""));
}

TEST(PrefsStoreValues, OverwriteReplacesValueAndType) {
    auto store = PrefsStore::openInMemory();
    store->setInt("k", 1);
    store->setInt("k", 2);
    EXPECT_EQ(2, store->getInt("k"));

    store->setString("k", "two");
    EXPECT_EQ(-1, store->getInt("k", -1));
    EXPECT_EQ("two", store->getString("k"));
    // The list shows one row for the key, so the change of type replaced the old row and did not
    // add one beside it.
    EXPECT_EQ(std::vector<std::string>{"k|text|two"}, lines(store->list()));

    store->setFloat("k", 2.5f);
    // The type moves again, from text to float, and the old text must be out of reach at once.
    EXPECT_EQ("none", store->getString("k", "none"));
    EXPECT_EQ(2.5f, store->getFloat("k"));
    EXPECT_EQ(std::vector<std::string>{"k|float|2.5"}, lines(store->list()));
}

TEST(PrefsStoreValues, ListIsSortedByKeyBytesWithShortestFloats) {
    // The keys go in unsorted and must come out by byte value: "B" (0x42) before "a" (0x61), and
    // the accented key, which starts with 0xC3, last.
    auto store = PrefsStore::openInMemory();
    store->setString("b", "hello, world");
    store->setFloat("\xC3\xA9t\xC3\xA9", 1e30f);
    store->setFloat("a2", 3.0f);
    store->setInt("B", -7);
    store->setFloat("a", 0.1f);
    store->setFloat("a3", 1.0f / 3.0f);
    store->setFloat("a4", std::numeric_limits<float>::max());
    store->setFloat("a5", -std::numeric_limits<float>::infinity());
    store->setString("a6", "");
    const std::vector<std::string> want = {
        "B|int|-7",
        "a|float|0.1",
        "a2|float|3",
        "a3|float|0.33333334",
        "a4|float|3.4028235e+38",
        "a5|float|-inf",
        "a6|text|",
        "b|text|hello, world",
        "\xC3\xA9t\xC3\xA9|float|1e+30",
    };
    // Floats are printed with the fewest digits that read back as the same float, so 0.1f is "0.1"
    // and a third is "0.33333334". A whole float prints as "3", and only its type tells it from an
    // int.
    EXPECT_EQ(want, lines(store->list()));
    EXPECT_TRUE(PrefsStore::openInMemory()->list().empty());
}

TEST(PrefsStoreValues, NanIsRefusedWithAReport) {
    std::vector<std::string> reports;
    testsupport::TempDir temp;
    // This test uses a file because it needs a report callback, and openInMemory() is called
    // without one here. The folder is declared before the store, so it is removed after the store
    // has closed.
    auto store = PrefsStore::open((temp.dir() / "prefs.sqlite").string(),
                                  [&](const std::string& line) { reports.push_back(line); });
    store->setFloat("music", 0.5f);
    // SQLite stores a NaN as NULL, so it could not be read back as a number. The write is refused,
    // the key is named in the report, and the earlier 0.5 stays.
    store->setFloat("music", std::nanf(""));
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("music")) << reports[0];
    EXPECT_EQ(0.5f, store->getFloat("music"));
}

TEST_F(PrefsStoreFileTest, ValuesPersistAcrossReopenInWriteAheadMode) {
    const std::string path = file("prefs.sqlite");
    {
        auto store = open(path);
        EXPECT_FALSE(store->inMemory());
        EXPECT_EQ(path, store->path());
        store->setInt("coins", 250);
        store->setFloat("music", 0.75f);
        store->setString("chef", "Pat");
    }
    // Write-ahead mode is recorded in the file itself, so another connection sees it after the
    // store has closed.
    EXPECT_EQ("wal", rawFirstCell(path, "PRAGMA journal_mode"));
    auto store = open(path);
    EXPECT_EQ(250, store->getInt("coins"));
    EXPECT_EQ(0.75f, store->getFloat("music"));
    EXPECT_EQ("Pat", store->getString("chef"));
    EXPECT_EQ(3u, store->list().size());
    // Saving, closing and opening again in the normal way must not produce a report.
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefsStoreFileTest, SqlLookingKeysAndValuesRoundTrip) {
    // These keys break in different ways if they ever reach SQL as text: quotes would end a
    // string, "%" and "_" would match other keys, and "?1" looks like a parameter. The key with a
    // zero byte sits beside plain "nul", so cutting it at the zero would make the two collide.
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "\"double\" and 'single'",
        "%",
        "_",
        "?1",
        "key with spaces",
        "\xC3\xBCn\xC3\xAF\x63\xC3\xB8\x64\xC3\xA9 \xF0\x9F\x8D\x94",
        std::string("nul\0inside", 10),
        "nul",
    };
    const std::string path = file("prefs.sqlite");
    {
        auto store = open(path);
        for (const auto& key : keys)
            store->setString(key, key + " = '1' OR 1=1");
    }
    auto store = open(path);
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(key + " = '1' OR 1=1", store->getString(key));
    }
    // The count catches keys that were merged, which reading them one by one could hide because
    // the values are built from the keys.
    EXPECT_EQ(keys.size(), store->list().size());
    // If "%" acted as a wildcard, this key, which was never written, would be found.
    EXPECT_FALSE(store->hasKey("anything"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefsStoreFileTest, HandEditedValuesOutOfRangeReadAsDefault) {
    const std::string path = file("prefs.sqlite");
    // Opening and letting go at once makes the file with the store's own table, into which the
    // rows below are then put by hand.
    open(path).reset();
    rawExec(path,
            "INSERT INTO prefs VALUES('big', 'int', 1099511627776), ('low', 'int', -2147483649),"
            " ('edge', 'int', -2147483648), ('wordy', 'int', '12'), ('huge', 'float', 1e300),"
            " ('nothing', 'text', NULL)");
    auto store = open(path);
    // 1099511627776 is 2 to the power 40, too big for an int, and must not be cut down to its low
    // bits. -2147483649 is one below the smallest int, while -2147483648 is that smallest int and
    // reads normally.
    EXPECT_EQ(-1, store->getInt("big", -1));
    EXPECT_EQ(-1, store->getInt("low", -1));
    EXPECT_EQ(INT_MIN, store->getInt("edge", -1));
    // A row whose type says int but which holds text is not converted, though "12" would parse.
    // Likewise 1e300 is beyond a float and gives the default, not infinity.
    EXPECT_EQ(-1, store->getInt("wordy", -1));
    EXPECT_EQ(-1.0f, store->getFloat("huge", -1.0f));
    EXPECT_EQ("dflt", store->getString("nothing", "dflt"));
    const std::vector<std::string> want = {
        "big|int|1099511627776", "edge|int|-2147483648", "huge|float|1e+300",
        "low|int|-2147483649",   "nothing|text|",        "wordy|int|12",
    };
    // The list shows what is stored, even where the typed reads refuse it, with NULL as empty
    // text. Odd values are no damage, so nothing is reported.
    EXPECT_EQ(want, lines(store->list()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefsStoreFileTest, EmptyFileIsANewStore) {
    const std::string path = file("prefs.sqlite");
    // SQLite takes a file of zero bytes for a new, empty database, so the store must not treat it
    // as damaged.
    writeBytes(path, "");
    auto store = open(path);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(store->inMemory());
    store->setInt("coins", 1);
    store.reset();
    EXPECT_EQ(1, open(path)->getInt("coins"));
}

TEST_F(PrefsStoreFileTest, DamagedFileIsReportedKeptAsideAndGameRunsInMemory) {
    // make() leaves a broken file at the path, and `why` is a piece of the report that tells at
    // which check the store gave up.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;  // part of the report line
    };
    const std::vector<Case> cases = {
        {"garbage text",
         [](const std::string& p) { writeBytes(p, "not a pantry ledger\nat all\n"); },
         "not a database"},
        {"noise",
         [](const std::string& p) {
             std::string bytes(4096, '\0');
             // The noise comes from a fixed start, so the bytes are the same on each run. Unsigned
             // overflow wraps by definition, and the top byte of each number is used.
             std::uint32_t x = 12345;
             for (char& b : bytes)
                 b = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
             writeBytes(p, bytes);
         },
         "not a database"},
        {"wrong table shape",
         [](const std::string& p) {
             rawExec(p,
                     "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs "
                     "VALUES('coins', 5)");
         },
         "wrong shape"},
        {"wrong table shape with an unsaved log",
         [](const std::string& p) {
             // Leaving the log unfolded gives this case a second file, which has to be kept aside
             // together with the first.
             rawExec(p,
                     "PRAGMA journal_mode=WAL; CREATE TABLE prefs(name TEXT); "
                     "INSERT INTO prefs VALUES('coins')",
                     true);
             ASSERT_TRUE(fs::exists(p + "-wal"));
         },
         "wrong shape"},
        {"bad free list",
         [](const std::string& p) {
             // The table has the right shape here, so the store gets past the shape check and the
             // damage must be found later.
             rawExec(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                     "value)");
             std::string bytes = readBytes(p);
             // SQLite keeps this count in header bytes 36 to 39, highest byte first, so setting
             // the last one to 7 makes the count 7.
             bytes[39] = 7;  // free page count claims pages that are not there
             writeBytes(p, bytes);
         },
         "health check"},
        {"broken page",
         [](const std::string& p) {
             rawExec(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                     "value); INSERT INTO prefs VALUES('coins', 'int', 5)");
             std::string bytes = readBytes(p);
             // There must be a second page to break. With pages of 4096 bytes, index 4096 is its
             // first byte, where SQLite keeps the kind of page.
             ASSERT_GT(bytes.size(), 4096u);
             bytes[4096] = '\xFF';  // page 2, the table's own page, gets a nonsense page type
             writeBytes(p, bytes);
         },
         "malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".sqlite");
        c.make(path);
        // Taken before opening, since opening moves these files. Only those that exist are noted,
        // so most cases check the main file alone and the log case checks both.
        std::map<std::string, std::string> before;  // the file and its log, by suffix
        for (const char* suffix : {"", "-wal"}) {
            if (fs::exists(path + suffix)) before[suffix] = readBytes(path + suffix);
        }
        reports.clear();

        auto store = open(path);
        expectOneReportThenMemory(reports, path, *store);
        // Guards the index below, because a failed ASSERT inside the helper does not end this
        // test.
        if (!reports.empty()) {
            EXPECT_NE(std::string::npos, reports[0].find(c.why)) << reports[0];
        }
        // The suffix stays at the very end, after ".damaged-1", so the log still sits beside its
        // file under the name SQLite would look for.
        for (const auto& [suffix, bytes] : before) {
            EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
            EXPECT_EQ(bytes, readBytes(path + ".damaged-1" + suffix)) << suffix;
        }

        // The next launch starts afresh at the usual place.
        reports.clear();
        // The path is free again after the move, so the next open makes a new file there and has
        // nothing to report.
        EXPECT_FALSE(open(path)->inMemory());
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(PrefsStoreFileTest, DamagedFileMovesWithCompanionsToFirstFreeName) {
    const std::string path = file("prefs.sqlite");
    // The first name is already taken. The store has to go on to ".damaged-2" and must not
    // overwrite the older file.
    writeBytes(path + ".damaged-1", "an older casualty");
    writeBytes(path, "garbage");
    writeBytes(path + "-wal", "wal bytes");
    writeBytes(path + "-shm", "shm bytes");

    auto store = open(path);
    expectOneReportThenMemory(reports, path, *store);
    // The report names where the file went, so a player can find it.
    EXPECT_NE(std::string::npos, reports[0].find(path + ".damaged-2")) << reports[0];
    EXPECT_EQ("an older casualty", readBytes(path + ".damaged-1"));
    EXPECT_EQ("garbage", readBytes(path + ".damaged-2"));
    EXPECT_EQ("wal bytes", readBytes(path + ".damaged-2-wal"));
    EXPECT_EQ("shm bytes", readBytes(path + ".damaged-2-shm"));
    for (const char* gone : {"", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(path + gone)) << gone;
}

TEST_F(PrefsStoreFileTest, UnusableLocationIsReportedAndLeftAlone) {
    // A plain file stands where a folder would be needed, so the path below it can be neither
    // opened nor created.
    writeBytes(file("blocker"), "a file where a folder should be");
    fs::create_directory(file("a-folder"));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"folder cannot be created", file("blocker") + "/Bunstack/prefs.sqlite"},
        {"path is a folder", file("a-folder")},
        {"no path at all", ""},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // The whole folder is recorded before the open and compared after it. Nothing may be
        // created, renamed or emptied just because the place is of no use.
        const auto before = snapshot(temp_.dir());
        reports.clear();
        auto store = open(path);
        expectOneReportThenMemory(reports, path, *store);
        EXPECT_EQ(before, snapshot(temp_.dir()));
    }
}

// Makes every file write past `room` bytes fail the way a full disk does, for this process only.
class NoRoomOnDisk {
public:
    explicit NoRoomOnDisk(rlim_t room = 0) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomOnDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    NoRoomOnDisk(const NoRoomOnDisk&) = delete;
    NoRoomOnDisk& operator=(const NoRoomOnDisk&) = delete;

private:
    rlimit old_{};
    sighandler_t oldSignal_{};
};

// Makes the store file refuse every write for one scope, as a failing disk may (a full one makes
// the store go on in memory instead).
class RefusingWrites {
public:
    explicit RefusingWrites(std::string file) : file_(std::move(file)) {
        const std::string refuse = "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;";
        rawExec(file_, "CREATE TRIGGER refuseNew BEFORE INSERT ON prefs " + refuse +
                           "CREATE TRIGGER refuseChange BEFORE UPDATE ON prefs " + refuse);
    }
    ~RefusingWrites() { rawExec(file_, "DROP TRIGGER refuseNew; DROP TRIGGER refuseChange;"); }
    RefusingWrites(const RefusingWrites&) = delete;
    RefusingWrites& operator=(const RefusingWrites&) = delete;

private:
    std::string file_;
};

TEST_F(PrefsStoreFileTest, FailedWriteIsReportedAndKeepsTheOldValue) {
    const std::string path = file("prefs.sqlite");
    auto store = open(path);
    store->setInt("coins", 5);
    {
        const RefusingWrites refusing(path);
        store->setInt("coins", 9);
        store->setString("chef", "Pat");
    }
    ASSERT_EQ(2u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("coins")) << reports[0];
    EXPECT_NE(std::string::npos, reports[1].find("chef")) << reports[1];
    EXPECT_EQ(5, store->getInt("coins"));
    EXPECT_FALSE(store->hasKey("chef"));
    EXPECT_TRUE(store->notSaving());

    // Once writes are taken again, saving simply works.
    store->setInt("coins", 11);
    EXPECT_EQ(2u, reports.size());
    EXPECT_FALSE(store->notSaving());
    store.reset();
    EXPECT_EQ(11, open(path)->getInt("coins"));
}

TEST_F(PrefsStoreFileTest, WriteSurvivesKill9RightAfterIt) {
    const std::string path = file("prefs.sqlite");
    // The store is opened after the fork, inside the child, because an SQLite connection must not
    // be carried across a fork.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        auto store = PrefsStore::open(path, nullptr);
        // The child leaves through _exit() so that it runs neither the test framework's shutdown
        // nor the parent's destructors. Code 2 means it had no file to write to.
        if (store->inMemory()) _exit(2);
        store->setInt("coins", 1234);
        store->setString("chef", "Pat");
        // SIGKILL cannot be caught, so the store's destructor never runs and what was saved must
        // already be in the files.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // Checks that the child died by the kill; leaving with code 2 or 3 would make the rest of the
    // test meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_TRUE(fs::exists(path + "-wal"));  // the child never got to close the store

    // The values sit in the log the child left, and opening must read them from there without
    // calling it damage.
    auto store = open(path);
    EXPECT_EQ(1234, store->getInt("coins"));
    EXPECT_EQ("Pat", store->getString("chef"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefsStoreFileTest, WritesTogetherCommitAllOrNone) {
    const float nan = std::nanf("");
    // Each case starts with "coins" at 5 and runs its writes inside one writeTogether() call.
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> writes;  // inside writeTogether()
        bool kept;                                // "coins" 9 and "chef" "Pat" saved, or neither
        const char* reported;                     // part of the one report line, or null
    };
    const std::vector<Case> cases = {
        {"all commit",
         [](PrefsStore& s) {
             s.setInt("coins", 9);
             EXPECT_EQ(9, s.getInt("coins"));  // reads inside see the writes
             s.setString("chef", "Pat");
         },
         true, nullptr},
        {"nested call joins the outer one",
         [](PrefsStore& s) {
             // The inner call commits nothing on its own; its write is kept or dropped with the
             // outer ones.
             s.setInt("coins", 9);
             s.writeTogether([&] { s.setString("chef", "Pat"); });
         },
         true, nullptr},
        {"a NaN refuses the lot",
         [&](PrefsStore& s) {
             // The refused NaN stands between two good writes, so both the one already made and
             // the one still to come must be dropped.
             s.setInt("coins", 9);
             s.setFloat("music", nan);
             s.setString("chef", "Pat");
         },
         false, "'music'"},
        {"a failure inside a nested call rolls back the outer writes",
         [&](PrefsStore& s) {
             // The failure happens in the inner call, but the outer group is the unit: "coins"
             // goes back to 5, and "chef", written after the inner call has returned, is not saved
             // either.
             s.setInt("coins", 9);
             s.writeTogether([&] { s.setFloat("music", nan); });
             s.setString("chef", "Pat");
         },
         false, "'music'"},
    };
    // Both kinds of store must keep the same rule. Reports are checked on disk only, as
    // openInMemory() is given no callback here.
    for (const bool onDisk : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onDisk ? " on disk" : " in memory"));
            const std::string path = file(std::string(c.name) + ".sqlite");
            auto store = onDisk ? open(path) : PrefsStore::openInMemory();
            store->setInt("coins", 5);
            reports.clear();
            store->writeTogether([&] { c.writes(*store); });
            if (onDisk) {
                ASSERT_EQ(c.reported ? 1u : 0u, reports.size());
                if (c.reported) {
                    EXPECT_NE(std::string::npos, reports[0].find(c.reported)) << reports[0];
                    // One line covers the whole group and says that none of the writes was saved,
                    // so it must not be followed by a line for each key.
                    EXPECT_NE(std::string::npos, reports[0].find("none of them")) << reports[0];
                }
                store.reset();  // what was committed is what a relaunch finds
                store = open(path);
            }
            EXPECT_EQ(c.kept ? 9 : 5, store->getInt("coins"));
            EXPECT_EQ(c.kept, store->hasKey("chef"));
            // "music" is absent in all cases: it is only ever written as NaN.
            EXPECT_FALSE(store->hasKey("music"));

            // Nothing is left half open: the next writes save on their own again.
            store->setInt("coins", 12);
            store->writeTogether([&] { store->setInt("tips", 3); });
            // open() finishes before the assignment lets the old store go, so for a moment two
            // stores share the file. The new one must see the last writes even so.
            if (onDisk) store = open(path);
            EXPECT_EQ(12, store->getInt("coins"));
            EXPECT_EQ(3, store->getInt("tips"));
        }
    }
}

// A call nested in a grouped write answers for the whole lot so far: once a write of it failed,
// no later nested call may report success.
TEST_F(PrefsStoreFileTest, ANestedWriteTogetherAfterAFailureReportsIt) {
    for (const bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        auto store = onDisk ? open(file("nested.sqlite")) : PrefsStore::openInMemory();
        bool before = false;
        bool after = true;
        EXPECT_FALSE(store->writeTogether([&] {
            before = store->writeTogether([&] { store->setInt("coins", 9); });
            store->setFloat("music", std::nanf(""));
            after = store->writeTogether([&] { store->setString("chef", "Pat"); });
        }));
        EXPECT_TRUE(before) << "nothing had failed yet";
        EXPECT_FALSE(after);
        EXPECT_FALSE(store->hasKey("coins"));
        EXPECT_EQ(onDisk, store->notSaving());
        EXPECT_TRUE(store->writeTogether([&] { store->setInt("coins", 11); }));
        EXPECT_FALSE(store->notSaving());
    }
}

TEST_F(PrefsStoreFileTest, WritesTogetherRollBackOnAnExceptionAndPassItOn) {
    const std::string path = file("prefs.sqlite");
    auto store = open(path);
    store->setInt("coins", 5);
    // The inner group has already returned without trouble when the exception comes, yet its write
    // is undone with the outer one.
    EXPECT_THROW(store->writeTogether([&] {
        store->setInt("coins", 9);
        store->writeTogether([&] { store->setString("chef", "Pat"); });
        throw std::runtime_error("the oven caught fire");
    }),
                 std::runtime_error);
    // The exception belongs to the caller and is passed on; the store itself had no trouble, so it
    // reports nothing.
    EXPECT_TRUE(reports.empty());
    // This write would be lost on the reopen if the broken-off group were still open.
    store->setInt("tips", 3);
    store = open(path);
    EXPECT_EQ(5, store->getInt("coins"));
    EXPECT_FALSE(store->hasKey("chef"));
    EXPECT_EQ(3, store->getInt("tips"));
}

TEST_F(PrefsStoreFileTest, WritesTogetherThatCannotCommitAreReportedOnceAndKeepTheOldValues) {
    const std::string path = file("prefs.sqlite");
    auto store = open(path);
    store->setInt("coins", 5);
    {
        const RefusingWrites refusing(path);
        EXPECT_FALSE(store->writeTogether([&] {
            store->setInt("coins", 9);
            store->setString("chef", "Pat");
        })) << "the caller learns that nothing was saved";
    }
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("none of them")) << reports[0];
    EXPECT_TRUE(store->notSaving()) << "screens can tell the player the win was not saved";
    EXPECT_EQ(5, store->getInt("coins"));
    EXPECT_FALSE(store->hasKey("chef"));

    EXPECT_TRUE(store->writeTogether([&] { store->setInt("coins", 11); }));
    EXPECT_FALSE(store->notSaving());
    store = open(path);
    EXPECT_EQ(11, store->getInt("coins"));
    EXPECT_EQ(1u, reports.size());
}

// A disk that fills while the game runs: the change that found it full and every one after it
// last in memory, it is said once, and what was saved before stays in the file. Mended: each
// change from then on was lost in memory too and reported on a line of its own.
TEST_F(PrefsStoreFileTest, DiskFillingWhileTheGameRunsKeepsEveryChangeInMemoryAndSaysItOnce) {
    constexpr int kGrants = 300;
    struct Case {
        const char* name;
        bool counted;  // each grant also saves how many there were
        std::function<void(PrefsStore&, int)> grant;
    };
    const Case cases[] = {
        {"grants", false, [](PrefsStore& s, int) { s.addInt("PlayerMoney", 300); }},
        {"grants saved together with a count", true,
         [](PrefsStore& s, int n) {
             s.writeTogether([&] {
                 s.addInt("PlayerMoney", 300);
                 s.setInt("grants", n + 1);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".sqlite");
        auto store = open(path);
        store->setInt("PlayerMoney", 0);
        reports.clear();
        int savedInTheFile = 0;
        PendingChange::Outcome bought = PendingChange::Outcome::pending;
        {
            // Room for a few dozen more commits in the log.
            const NoRoomOnDisk full(fs::file_size(path + "-wal") + 40 * 4096);
            for (int n = 0; n < kGrants; ++n) {
                c.grant(*store, n);
                if (!store->inMemory()) ++savedInTheFile;
            }
            bought = store
                         ->change([](PrefsStore& s) {
                             if (!s.spendInt("PlayerMoney", 750)) return false;
                             s.setInt("shopItem-2", 1);
                             return true;
                         })
                         .outcome();
        }
        EXPECT_GT(savedInTheFile, 0);
        EXPECT_LT(savedInTheFile, kGrants) << "the disk filled on the way";
        EXPECT_EQ(kGrants * 300 - 750, store->getInt("PlayerMoney")) << "no grant lost";
        EXPECT_EQ(PendingChange::Outcome::made, bought);
        EXPECT_EQ(1, store->getInt("shopItem-2"));
        if (c.counted) {
            EXPECT_EQ(kGrants, store->getInt("grants"));
        }
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(store->notSaving());
        ASSERT_EQ(1u, reports.size()) << reports.back();
        EXPECT_NE(std::string::npos, reports[0].find("'" + path + "' cannot be written (the disk"))
            << reports[0];
        EXPECT_NE(std::string::npos, reports[0].find("changes will not be saved")) << reports[0];

        store.reset();
        reports.clear();
        auto again = open(path);
        EXPECT_EQ(savedInTheFile * 300, again->getInt("PlayerMoney")) << "what was saved stays";
        EXPECT_FALSE(again->hasKey("shopItem-2"));
        EXPECT_TRUE(reports.empty()) << reports.front();
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    }
}

// A change decided on what is stored: made, refused (nothing of what it wrote stays) or failed.
TEST_F(PrefsStoreFileTest, ChangesDecidedOnWhatIsStoredAreMadeRefusedOrFailWhole) {
    using Outcome = PendingChange::Outcome;
    struct Case {
        const char* name;
        std::function<bool(PrefsStore&)> decide;
        Outcome outcome;
        const char* reported;  // part of the one report line, or null
    };
    const Case cases[] = {
        {"made",
         [](PrefsStore& s) {
             s.setInt("coins", s.getInt("coins") - 3);
             s.setString("chef", "Pat");
             return true;
         },
         Outcome::made, nullptr},
        {"refused after writing",
         [](PrefsStore& s) {
             s.setInt("coins", 0);
             return false;
         },
         Outcome::refused, nullptr},
        {"a write fails",
         [](PrefsStore& s) {
             s.setInt("coins", 2);
             s.setFloat("music", std::nanf(""));
             return true;
         },
         Outcome::failed, "none of them was saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".sqlite");
        auto store = open(path);
        store->setInt("coins", 5);
        reports.clear();
        EXPECT_EQ(c.outcome, store->change(c.decide).outcome()) << "answered before it returns";
        ASSERT_EQ(c.reported ? 1u : 0u, reports.size());
        if (c.reported) {
            EXPECT_NE(std::string::npos, reports[0].find(c.reported)) << reports[0];
        }
        store = open(path);
        EXPECT_EQ(c.outcome == Outcome::made ? 2 : 5, store->getInt("coins"));
        EXPECT_EQ(c.outcome == Outcome::made, store->hasKey("chef"));
    }

    // Inside other writes together it cannot be a transaction of its own.
    auto store = open(file("nested.sqlite"));
    reports.clear();
    Outcome inside = Outcome::pending;
    EXPECT_TRUE(store->writeTogether([&] {
        store->setInt("tips", 4);
        inside = store
                     ->change([](PrefsStore& s) {
                         s.setInt("coins", 1);
                         return true;
                     })
                     .outcome();
    }));
    EXPECT_EQ(Outcome::failed, inside);
    EXPECT_EQ(1u, reports.size());
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(4, store->getInt("tips"));
}

TEST(PrefsStoreAmounts, AddSaturatesAndSpendTakesOnlyWhatIsThere) {
    // One add or spend on an amount that may be absent. `after` is the amount that must be stored
    // when the call is over.
    struct Case {
        const char* name;
        std::optional<int> held;  // absent when empty
        bool spend;               // spendInt, else addInt
        int amount;
        int after;
        bool done;  // spendInt's answer
    };
    // The ends of int are needed because a plain sum would overflow: five below the top plus 300
    // has to stop at the top, and the same holds at the bottom.
    const int top = std::numeric_limits<int>::max();
    const int bottom = std::numeric_limits<int>::min();
    const Case cases[] = {
        {"add to nothing", std::nullopt, false, 250, 250, true},
        {"add a loss", 100, false, -15, 85, true},
        {"add stops at the top", top - 5, false, 300, top, true},
        {"add stops at the bottom", bottom + 5, false, -300, bottom, true},
        {"spend exactly what is there", 300, true, 300, 0, true},
        {"spend less", 1000, true, 750, 250, true},
        {"spend more than is there", 299, true, 300, 299, false},
        {"spend from nothing", std::nullopt, true, 1, 0, false},
        {"spend nothing from a debt", -5, true, 0, -5, false},
        {"a negative spend is no grant", 10, true, -100, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = PrefsStore::openInMemory();
        if (c.held) store->setInt("PlayerMoney", *c.held);
        if (c.spend) {
            // spendInt() answers whether it took the money. A spend larger than what is there
            // takes nothing: 299 against 300 stays 299.
            EXPECT_EQ(c.done, store->spendInt("PlayerMoney", c.amount));
        } else {
            // addInt() answers with the new total, which must equal what a read finds afterwards.
            EXPECT_EQ(c.after, store->addInt("PlayerMoney", c.amount));
        }
        EXPECT_EQ(c.after, store->getInt("PlayerMoney"));
        // The key exists if it was there before or if something was added. So a refused spend from
        // an absent key must not leave a 0 behind.
        EXPECT_EQ(c.held.has_value() || (c.done && !c.spend), store->hasKey("PlayerMoney"))
            << "a refused spend writes nothing";
    }
}

TEST_F(PrefsStoreFileTest, AmountsJoinWritesTogetherAndFailWithThem) {
    const std::string path = file("prefs.sqlite");
    auto store = open(path);
    store->setInt("PlayerMoney", 500);
    // A purchase: the money and the item, or neither.
    EXPECT_TRUE(store->writeTogether([&] {
        if (store->spendInt("PlayerMoney", 300)) store->setInt("shopItem-1", 1);
    }));
    EXPECT_EQ(200, store->getInt("PlayerMoney"));
    EXPECT_EQ(1, store->getInt("shopItem-1"));
    {
        const RefusingWrites refusing(path);
        EXPECT_FALSE(store->spendInt("PlayerMoney", 100));
        EXPECT_EQ(200, store->addInt("PlayerMoney", 250)) << "what is stored, not what was hoped";
        EXPECT_FALSE(store->writeTogether([&] {
            store->addInt("PlayerMoney", 100);
            store->setFloat("Level-1", 42.0f);
        }));
    }
    store = open(path);
    EXPECT_EQ(200, store->getInt("PlayerMoney"));
    EXPECT_FALSE(store->hasKey("Level-1"));
}

// Mended: looking at the file's first bytes before a write opened and closed it beside SQLite,
// which let go of this game's hold on the file. Another game closing then took itself for the
// last one, folded the log in and deleted it, and every later write of this game went into the
// deleted log: a whole game's rewards were gone.
TEST_F(PrefsStoreFileTest, AnotherGameClosingLosesNoneOfOurLaterWrites) {
    SKIP_WITHOUT_PROCESSES();
    const std::string path = file("prefs.sqlite");
    open(path)->setInt("PlayerMoney", 100);  // saved by an earlier game, folded into the file
    // This store stays open while the other games come and go; that is the situation under test.
    auto mine = open(path);
    ASSERT_FALSE(mine->inMemory());
    // Other games that open the store, look or save, and end, each in a process of its own.
    const auto otherGame = [&](const std::string& does) {
        // The other games have to be processes of their own. File locks of the kind SQLite uses on
        // POSIX belong to a process, so a second store in this one would not behave like another
        // game.
        const auto r = testsupport::runProgram("prefs --prefs '" + path + "' " + does);
        ASSERT_EQ(0, r.code) << r.out;
    };
    otherGame("get PlayerMoney");
    // The first write after another game has closed: 100 + 300 = 400. The next game to look comes
    // right after it, so both orders are covered.
    EXPECT_EQ(400, mine->addInt("PlayerMoney", 300));
    otherGame("get PlayerMoney");
    otherGame("set shopItem-1 int 1");
    // Written after the other process saved a key and closed. Both this key and the foreign one
    // must be there in the end.
    mine->setInt("Level-1", 1);
    mine.reset();
    auto after = open(path);
    EXPECT_EQ(400, after->getInt("PlayerMoney"));
    EXPECT_EQ(1, after->getInt("shopItem-1")) << "the other game's save";
    EXPECT_EQ(1, after->getInt("Level-1"));
    // The first report is streamed only when the check fails, and then there is at least one to
    // print.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Games on one store at once, each granting and spending: every change is kept, and no spend
// goes through that the money did not cover at that moment.
TEST_F(PrefsStoreFileTest, ProcessesChangingMoneyAtOnceLoseNoChange) {
    constexpr int kProcesses = 6;
    constexpr int kRounds = 40;
    const std::string path = file("prefs.sqlite");
    open(path)->setInt("PlayerMoney", 0);
    // Two pipes: `gate` holds the children back until all of them exist, and `results` carries
    // back how many upgrades each one bought.
    int gate[2];
    int results[2];
    ASSERT_EQ(0, pipe(gate));
    ASSERT_EQ(0, pipe(results));
    std::vector<pid_t> children;
    for (int n = 0; n < kProcesses; ++n) {
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            // A read from a pipe ends only when all its write ends are closed. A child that kept
            // its own copy would wait for itself forever.
            close(gate[1]);
            char go;
            // No byte is ever sent; the read returns 0 when the parent closes the gate, and
            // anything else is an error.
            if (read(gate[0], &go, 1) != 0) _exit(4);
            bool quiet = true;
            // Reports cannot reach the parent's memory, so they become a flag and then an exit
            // code: 3 for a report, 2 for a store in memory.
            auto store = PrefsStore::open(path, [&](const std::string&) { quiet = false; });
            if (store->inMemory()) _exit(2);
            // Even cooks sell upgrades, odd ones take coin packs.
            std::int32_t bought = 0;
            for (int round = 0; round < kRounds; ++round) {
                if (n % 2 == 1) {
                    store->addInt("PlayerMoney", 250);
                } else if (store->writeTogether([&] {
                               // The spend and the count of sales are one group, so "bought" in
                               // the file and the money must agree at each moment, whichever
                               // process comes between.
                               if (store->spendInt("PlayerMoney", 300)) {
                                   store->addInt("bought", 1);
                                   // Counted by the child itself as well. A group that fails to
                                   // commit ends the child, so this number never runs ahead of
                                   // what was saved.
                                   ++bought;
                               }
                           }) == false) {
                    _exit(5);
                }
            }
            // Written as a fixed-size integer in one small write, so numbers from several children
            // cannot mix in the pipe.
            if (write(results[1], &bought, sizeof bought) != sizeof bought) _exit(6);
            _exit(quiet ? 0 : 3);
        }
        children.push_back(child);
    }
    close(gate[0]);
    // With the parent's write end gone too, the gate opens for all children.
    close(gate[1]);
    // The parent must give up its own write end, or the loop that adds up the results would never
    // see the end of the pipe.
    close(results[1]);
    // Waiting before reading is fine here: six numbers of four bytes fit into the pipe, so no
    // child blocks on its write.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    int sold = 0;
    for (std::int32_t bought = 0; read(results[0], &bought, sizeof bought) == sizeof bought;)
        sold += bought;
    close(results[0]);
    auto store = open(path);
    // Half of the processes add: 3 x 40 x 250 = 30000. With, say, 90 upgrades sold, 30000 - 27000
    // = 3000 must remain. A lost update on either side breaks this sum.
    const int granted = (kProcesses / 2) * kRounds * 250;
    EXPECT_EQ(sold, store->getInt("bought"));
    EXPECT_EQ(granted - 300 * sold, store->getInt("PlayerMoney"));
    // A balance below zero would mean that a spend went through on an amount read too early.
    EXPECT_GE(store->getInt("PlayerMoney"), 0);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// A child saves three keys together over and over and is killed at a random moment: the file
// it leaves holds all three from the same round, or none.
TEST_F(PrefsStoreFileTest, KeysSavedTogetherSurviveKill9AllOrNone) {
    // A fixed seed, so a failing run number can be tried again with the same delay; the exact
    // moment of the kill still varies with the machine.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> microseconds(0, 15000);
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Each run has a new file, so a very early kill can also leave a store without any of the
        // keys.
        const std::string path = file("run-" + std::to_string(run) + ".sqlite");
        const int delay = microseconds(random);
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            close(ready[0]);
            auto store = PrefsStore::open(path, nullptr);
            if (store->inMemory()) _exit(2);
            if (write(ready[1], "!", 1) != 1) _exit(4);  // the clock starts once it saves
            // Far more rounds than fit into the longest delay of 15 milliseconds, so the kill
            // should find the child still saving.
            for (int round = 1; round < 1000000; ++round) {
                store->writeTogether([&] {
                    // All three values come from the same round number, which is what lets the
                    // parent tell a mixed state from a whole one.
                    store->setInt("userLevelAdvance", round);
                    store->setInt("PlayerMoney", round * 10);
                    store->setFloat("Level-1", static_cast<float>(round));
                });
            }
            _exit(3);
        }
        // The parent closes its write end, so that the read below ends with 0 if the child dies
        // before it can say it is ready.
        close(ready[1]);
        char go = 0;
        const bool saving = read(ready[0], &go, 1) == 1;
        close(ready[0]);
        if (saving) usleep(static_cast<useconds_t>(delay));
        // Sent even when the child never got ready; otherwise the wait below could last for a very
        // long time.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(saving && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "status " << status;

        auto store = open(path);
        // A kill before the first commit is allowed and leaves all three keys absent. What may not
        // happen is that they disagree.
        const bool saved = store->hasKey("userLevelAdvance");
        EXPECT_EQ(saved, store->hasKey("PlayerMoney"));
        EXPECT_EQ(saved, store->hasKey("Level-1"));
        const int round = store->getInt("userLevelAdvance");
        // If the file holds round 57, the money must be 570 and the level time 57. With nothing
        // saved the defaults are 0 and the sums still hold.
        EXPECT_EQ(round * 10, store->getInt("PlayerMoney"));
        EXPECT_EQ(static_cast<float>(round), store->getFloat("Level-1"));
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Processes that start together on a store file no one has made yet: each waits for the lock
// instead of falling back to memory, so every one of their writes is there afterwards.
TEST_F(PrefsStoreFileTest, ProcessesRacingOnANewStoreLoseNoWrites) {
    constexpr int kProcesses = 8;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round needs a path with no file, because it is the creation of the store that the
        // children race for.
        const std::string path = file("race-" + std::to_string(round) + ".sqlite");
        int gate[2];
        ASSERT_EQ(0, pipe(gate));
        std::vector<pid_t> children;
        for (int n = 0; n < kProcesses; ++n) {
            const pid_t child = fork();
            ASSERT_NE(-1, child);
            if (child == 0) {
                close(gate[1]);
                char go;
                // The child opens the store only after this, so all eight do it at nearly the same
                // moment.
                if (read(gate[0], &go, 1) != 0) _exit(4);  // opens when the parent lets go
                bool quiet = true;
                auto store = PrefsStore::open(path, [&](const std::string&) { quiet = false; });
                if (store->inMemory()) _exit(2);
                // Each child writes keys of its own, so no write can hide the loss of another one.
                const std::string key = "cook-" + std::to_string(n);
                store->setInt(key, n);
                // The second key goes through a group, so both ways of saving are tried under the
                // race.
                store->writeTogether([&] { store->setInt(key + "-tips", n); });
                _exit(quiet ? 0 : 3);
            }
            children.push_back(child);
        }
        close(gate[0]);
        close(gate[1]);  // all children start at once
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "status " << status << " (2: fell back to memory, 3: reported trouble)";
        }
        auto store = open(path);
        for (int n = 0; n < kProcesses; ++n) {
            // The default is -1 because 0 is a real value here, written by the first child.
            EXPECT_EQ(n, store->getInt("cook-" + std::to_string(n), -1)) << n;
            EXPECT_EQ(n, store->getInt("cook-" + std::to_string(n) + "-tips", -1)) << n;
        }
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// What a store opened by a child process said, and whether the child's checks held.
struct ChildRun {
    bool checksHeld = false;
    std::vector<std::string> reports;
};

constexpr uid_t kOtherUser = 65534;  // "nobody"

// File permissions do not bind root, and the tests run as root in CI: then the child drops to
// another user, and `dir` is handed to that user, so only the file's own permissions stop it.
ChildRun runAsAnotherUser(const fs::path& dir,
                          const std::function<bool(const PrefsStore::Report&)>& body) {
    const bool root = geteuid() == 0;
    // The folder changes hands before the fork, while this process still has the right to do so.
    // The other user must be able to create files beside the store.
    if (root && chown(dir.c_str(), kOtherUser, kOtherUser) != 0) {
        ADD_FAILURE() << "cannot hand " << dir << " to another user";
        return {};
    }
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // The order matters: groups first and the user last, because once the user is changed the
        // process may no longer change its groups. All three ids are set, so the old ones cannot
        // be taken back.
        if (root && (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) ||
                     setresuid(kOtherUser, kOtherUser, kOtherUser))) {
            // Codes from 90 up mean that the setup itself failed; 0 and 1 are kept for the answer
            // of the body.
            _exit(90);
        }
        // Each report goes into the pipe as one line as soon as it is made, so it also arrives if
        // the body ends badly later.
        const bool held = body([&](const std::string& line) {
            const std::string text = line + "\n";
            if (write(out[1], text.data(), text.size()) < 0) _exit(91);
        });
        _exit(held ? 0 : 1);
    }
    close(out[1]);
    ChildRun run;
    std::string all;
    char buf[512];
    // The pipe is read to its end before the wait. A child with a lot to say would otherwise block
    // on a full pipe while the parent waits for it.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (root) {
        // The folder goes back to root, so the rest of the test works on it as before.
        EXPECT_EQ(0, chown(dir.c_str(), 0, 0));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 90) << "status " << status;
    run.checksHeld = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Splits the child's output back into reports, one for each line.
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        run.reports.push_back(line);
    return run;
}

// Names and bytes of everything in `dir`; unreadable files read as empty.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // Looks only at the folder itself and uses bare names, which is enough for the flat folders of
    // these tests.
    for (const auto& item : fs::directory_iterator(dir))
        files[item.path().filename().string()] = readBytes(item.path());
    return files;
}

TEST_F(PrefsStoreFileTest, StoreThisUserMayNotReadIsLeftAsItIsAndTheGameRunsInMemory) {
    const std::string path = file("prefs.sqlite");
    open(path)->setInt("coins", 250);
    // Taken while the file can still be read. After the change of permissions a user other than
    // root would see it as empty.
    const auto before = contents(temp_.dir());
    // Owner-only, as a run by another user leaves it; without root, not even the owner may read.
    fs::permissions(
        path, geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);

    const ChildRun run = runAsAnotherUser(temp_.dir(), [&](const PrefsStore::Report& report) {
        auto store = PrefsStore::open(path, report);
        store->setInt("coins", 7);
        // readOnly() must be false: it stands for a store whose contents could be read but not
        // saved, and here nothing could be read. The game still keeps its own values in memory.
        return store->inMemory() && !store->readOnly() && store->getInt("coins") == 7;
    });
    EXPECT_TRUE(run.checksHeld);
    ASSERT_EQ(1u, run.reports.size());
    // The report gives the path and the reason from the system, so the player can tell a question
    // of permissions from damage.
    EXPECT_NE(std::string::npos, run.reports[0].find("'" + path + "' cannot be read (Permission"))
        << run.reports[0];
    EXPECT_NE(std::string::npos, run.reports[0].find("left as it is")) << run.reports[0];

    // The permissions come back before the comparison, or the bytes could not be read by the owner
    // without root.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(before, contents(temp_.dir())) << "not renamed, not touched";
    // The saved 250 is still there and opens without a report, and the 7 from the other user's run
    // never reached the file.
    EXPECT_EQ(250, open(path)->getInt("coins"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(PrefsStoreFileTest, ReadOnlyStoreKeepsItsProgressReadableAndSaysOnceChangesAreNotSaved) {
    const std::string path = file("prefs.sqlite");
    {
        auto store = open(path);
        store->setInt("coins", 250);
        store->setString("chef", "Pat");
    }
    // The store has been closed, so the values are in the main file and there should be no log
    // beside it.
    const auto before = contents(temp_.dir());
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const ChildRun run = runAsAnotherUser(temp_.dir(), [&](const PrefsStore::Report& report) {
        auto store = PrefsStore::open(path, report);
        // The old progress is read before anything is changed; it must come from the file even
        // though the file cannot be written.
        const bool readable = store->getInt("coins") == 250 && store->getString("chef") == "Pat";
        store->setInt("coins", 300);
        store->writeTogether([&] { store->setInt("tips", 4); });
        // Both answers are true together: the saved values were taken into memory, and the changes
        // made since live only there.
        return readable && store->readOnly() && store->inMemory() &&
               store->getInt("coins") == 300 && store->getInt("tips") == 4;
    });
    EXPECT_TRUE(run.checksHeld);
    // The open, a single write and a group add up to one report. Repeating it for each change
    // would flood the player.
    ASSERT_EQ(1u, run.reports.size()) << run.reports.back();
    EXPECT_NE(std::string::npos, run.reports[0].find("'" + path + "' cannot be written"))
        << run.reports[0];
    EXPECT_NE(std::string::npos, run.reports[0].find("changes will not be saved"))
        << run.reports[0];

    EXPECT_EQ(before, contents(temp_.dir())) << "no log or index left beside it";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    auto store = open(path);
    // The file still says 250. The child's 300 and its tips ended with the child.
    EXPECT_EQ(250, store->getInt("coins"));
    EXPECT_FALSE(store->hasKey("tips"));
    EXPECT_TRUE(reports.empty());
}

// Every name in `dir` with its size and a digest of its bytes (links as where they point), short
// enough to read in a failure.
std::map<std::string, std::string> listing(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(dir)) {
        const auto name = item.path().filename().string();
        if (fs::is_symlink(item.symlink_status())) {
            // A link is described by its target and not followed, since the links in the loop test
            // lead to no file at all.
            files[name] = "-> " + fs::read_symlink(item.path()).string();
        } else {
            const std::string bytes = readBytes(item.path());
            // The digest is only compared with others made in this same process; it is not meant
            // to be kept.
            files[name] = std::to_string(bytes.size()) + " bytes, digest " +
                          std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return files;
}

// A full disk is not a damaged store: the progress it holds is read and shown, and the game
// says once that changes cannot be saved. Also with the last writes still in its log.
TEST_F(PrefsStoreFileTest, StoreOnAFullDiskOpensReadOnlyWithItsProgress) {
    for (const bool logLeftByACrash : {false, true}) {
        SCOPED_TRACE(logLeftByACrash ? "log left by a crash" : "closed cleanly");
        const std::string path = file(logLeftByACrash ? "crashed.sqlite" : "clean.sqlite");
        open(path)->setInt("PlayerMoney", 250);
        if (logLeftByACrash) {
            // The 900 exists only in the log and the main file still says 250, so a store that
            // skipped the log would show the old amount.
            rawExec(path, "UPDATE prefs SET value = 900 WHERE key = 'PlayerMoney'", true);
        }
        const auto before = listing(temp_.dir());
        reports.clear();
        {
            // Declared before the store, so it is undone after the store has closed. The close
            // therefore happens on the full disk too and must not harm the file.
            const NoRoomOnDisk full;
            auto store = open(path);
            EXPECT_EQ(logLeftByACrash ? 900 : 250, store->getInt("PlayerMoney"));
            EXPECT_TRUE(store->readOnly());
            EXPECT_TRUE(store->notSaving());
            // The write is accepted in memory and adds no second report, which the count after
            // this block confirms.
            store->setInt("PlayerMoney", 1);
            EXPECT_EQ(1, store->getInt("PlayerMoney")) << "the game goes on in memory";
        }
        ASSERT_EQ(1u, reports.size()) << reports.back();
        EXPECT_NE(std::string::npos, reports[0].find("the disk is full")) << reports[0];
        EXPECT_NE(std::string::npos, reports[0].find("changes will not be saved")) << reports[0];
        // SQLite resets its shared index (-shm) when it tries the file; that is no data.
        auto withoutIndex = [](std::map<std::string, std::string> files) {
            // Only the index has its bytes levelled; its name stays in the comparison, so an index
            // that appears or vanishes would still show.
            for (auto& [name, bytes] : files) {
                if (name.ends_with("-shm")) bytes = "index";
            }
            return files;
        };
        EXPECT_EQ(withoutIndex(before), withoutIndex(listing(temp_.dir())))
            << "nothing moved aside or written";
        // With room again, the untouched file and its log give the same amount as before. The 1
        // set on the full disk is not there.
        EXPECT_EQ(logLeftByACrash ? 900 : 250, open(path)->getInt("PlayerMoney"));
    }
}

// The file is changed behind the running game's back. The next write notices, says so once and
// goes on in memory with what the store held; the file found at the path is never written into
// nor deleted, also on close, and our own log is not left to be played into it later.
TEST_F(PrefsStoreFileTest, StoreFileChangedWhileTheGameRunsIsLeftAlone) {
    const std::string other = file("other.sqlite");
    // This store has a key that ours never has, which later tells whose file lies at the path.
    open(other)->setInt("someoneElse", 7);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        const char* said;
        std::optional<int> otherKeyAfter;  // what a fresh open finds at the path, when a store
    };
    const std::vector<Case> cases = {
        {"replaced by another store",
         [&](const std::string& path) {
             // The rename puts a different file under the same name while the open store still
             // holds the old one, so looking at the name alone would not reveal the change.
             fs::copy_file(other, path + ".new");
             fs::rename(path + ".new", path);
         },
         "was replaced", 7},
        {"overwritten with junk", [](const std::string& path) { writeBytes(path, "junk"); },
         "cut short or overwritten", std::nullopt},
        {"truncated",
         [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); },
         "cut short or overwritten", std::nullopt},
        {"deleted", [](const std::string& path) { fs::remove(path); }, "was deleted", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".sqlite");
        auto store = open(path);
        store->setInt("PlayerMoney", 250);
        store->setInt("shopItem-1", 1);  // in the log, not yet in the file
        c.change(path);
        // Records what the outside change left at the path. After the close it must look exactly
        // the same, whether that is other bytes or no file.
        const bool gone = !fs::exists(path);
        const std::string found = gone ? "" : readBytes(path);
        reports.clear();

        // This is the write that discovers the change. The group after it finds the store already
        // in memory and must add no second report.
        store->setInt("PlayerMoney", 300);
        store->writeTogether([&] { store->setInt("shopItem-2", 1); });
        EXPECT_EQ(300, store->getInt("PlayerMoney"));
        EXPECT_EQ(1, store->getInt("shopItem-1")) << "what it held is kept in memory";
        // The store now works in memory and also admits that nothing is being saved, which a store
        // opened in memory on purpose does not.
        EXPECT_TRUE(store->inMemory());
        EXPECT_TRUE(store->notSaving());
        ASSERT_EQ(1u, reports.size());
        EXPECT_NE(std::string::npos, reports[0].find(path)) << reports[0];
        EXPECT_NE(std::string::npos, reports[0].find(c.said)) << reports[0];
        // The close is part of the test: folding the log into the file at the path now would write
        // our data into somebody else's store.
        store.reset();

        EXPECT_EQ(gone, !fs::exists(path)) << "nothing made or deleted";
        if (!gone) {
            EXPECT_EQ(found, readBytes(path)) << "not one byte written into it";
        }
        if (c.otherKeyAfter) {
            reports.clear();
            // Opens the foreign store like a new game would. If our log still lay beside it under
            // the matching name, our money could turn up in it.
            auto again = open(path);
            EXPECT_EQ(*c.otherKeyAfter, again->getInt("someoneElse"));
            EXPECT_FALSE(again->hasKey("PlayerMoney")) << "our log was not played into it";
            EXPECT_TRUE(reports.empty()) << reports.front();
        }
    }
}

TEST_F(PrefsStoreFileTest, StoreFileStillOursIsUsedOnAndSaysNothing) {
    const std::string path = file("prefs.sqlite");
    auto store = open(path);
    // Two stores on one path, taking turns. The other one's writes change the file as well, and
    // that must not be mistaken for a replaced or damaged file.
    auto otherGame = open(path);
    for (int n = 0; n < 300; ++n) {  // enough for the log to be folded into the file
        store->addInt("PlayerMoney", 1);
        otherGame->setString("note-" + std::to_string(n), std::string(200, 'x'));
    }
    EXPECT_FALSE(store->inMemory());
    EXPECT_FALSE(store->notSaving());
    // A store that never had a file is not in trouble, so it does not count as one that fails to
    // save.
    EXPECT_FALSE(PrefsStore::openInMemory()->notSaving()) << "memory by choice saves nothing";
    EXPECT_TRUE(reports.empty()) << reports.front();
    store.reset();
    otherGame.reset();
    // Three hundred single steps, each mixed with a write from the other store, add up with none
    // lost.
    EXPECT_EQ(300, open(path)->getInt("PlayerMoney"));
}

TEST_F(PrefsStoreFileTest, SymlinkLoopIsLeftInPlaceAndTheGameRunsInMemory) {
    const std::string path = file("prefs.sqlite");
    // The targets are relative and are looked up in the link's own folder. Two links point at each
    // other, and the third points at itself.
    fs::create_symlink("loop-b", file("loop-a"));
    fs::create_symlink("loop-a", file("loop-b"));
    fs::create_symlink("prefs.sqlite", path);
    for (const std::string& link : {path, file("loop-a")}) {
        SCOPED_TRACE(link);
        const auto before = listing(temp_.dir());
        // Cleared for each link, because the helper expects exactly one report from the open that
        // follows.
        reports.clear();
        auto store = open(link);
        expectOneReportThenMemory(reports, link, *store);
        EXPECT_NE(std::string::npos, reports[0].find("symbolic link that leads round in a loop"))
            << reports[0];
        EXPECT_TRUE(store->notSaving());
        // Asks about the link itself without following it, so it can be answered for a loop.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(before, listing(temp_.dir())) << "nothing renamed aside";
    }
}

// Mended: a link to a store on a drive that is not mounted was renamed aside as damaged, so the
// link was gone when the drive came back. A link to nothing, or to what is not a file, is the
// player's: said in one line and left as it is, and the game runs in memory.
TEST_F(PrefsStoreFileTest, SymlinkThatLeadsToNoFileIsLeftInPlaceAndTheGameRunsInMemory) {
    fs::create_directory(file("a-folder"));
    const std::pair<std::string, std::string> cases[] = {
        {file("drive-not-mounted") + "/Bunstack/prefs.sqlite", "which does not exist"},
        {file("not-made-yet.sqlite"), "which does not exist"},
        {file("a-folder"), "which is a folder"},
        {"/dev/null", "which is not a file"},
    };
    for (const auto& [target, said] : cases) {
        SCOPED_TRACE(target);
        const std::string link = file("prefs.sqlite");
        fs::remove(link);
        fs::create_symlink(target, link);
        const auto before = listing(temp_.dir());
        reports.clear();
        auto store = open(link);
        expectOneReportThenMemory(reports, link, *store);
        EXPECT_NE(std::string::npos,
                  reports[0].find("is a symbolic link to '" + target + "', " + said))
            << reports[0];
        EXPECT_NE(std::string::npos, reports[0].find("left in place")) << reports[0];
        EXPECT_TRUE(store->notSaving());
        store.reset();
        EXPECT_EQ(before, listing(temp_.dir())) << "nothing renamed aside or made";
        EXPECT_FALSE(fs::exists(file("drive-not-mounted")));
    }
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the text getenv() points to may change when the
        // variable is set.
        if (const char* old = getenv(name)) old_ = old;
        // A null value removes the variable, which is not the same as setting it to an empty text.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again and not left empty.
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must live as long as the object; the tests pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsStoreDefaultPath, FollowsDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* want;
    };
    const Case cases[] = {
        {"/data", "/data/Bunstack/prefs.sqlite"},
        {"/data/", "/data/Bunstack/prefs.sqlite"},
        {nullptr, "/home/pat/.local/share/Bunstack/prefs.sqlite"},
        {"", "/home/pat/.local/share/Bunstack/prefs.sqlite"},
        {"relative/data", "/home/pat/.local/share/Bunstack/prefs.sqlite"},
    };
    // HOME holds for all cases, so the answer depends only on the data folder variable.
    const EnvVar home("HOME", "/home/pat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Made anew in each round and undone at its end, so no case sees the value of the one
        // before. Unset, empty and relative values all lead to the folder under HOME, and a
        // closing slash is not doubled.
        const EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(c.want, PrefsStore::defaultPath());
    }
}

TEST_F(PrefsStoreFileTest, OpenCreatesTheDefaultFoldersButDefaultPathDoesNot) {
    const EnvVar xdg("XDG_DATA_HOME", file("data").c_str());
    const std::string path = PrefsStore::defaultPath();
    EXPECT_EQ(file("data") + "/Bunstack/prefs.sqlite", path);
    // Asking for the path only works out a name. The folders appear with the open below, so a
    // program that merely prints the path leaves no trace.
    EXPECT_FALSE(fs::exists(file("data")));

    auto store = open(path);
    EXPECT_FALSE(store->inMemory());
    // Both folder levels were absent before this, so open() has to create the whole chain and then
    // the file.
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
