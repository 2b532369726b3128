#include "platform/PrefsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "platform/MoneyChanges.h"
#include "platform/Sqlite.h"
#include "platform/StoreFileHealth.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using sqlite::collect;
using sqlite::columnText;
using sqlite::Db;
using sqlite::firstCell;
using sqlite::Rows;
using sqlite::Stmt;
using sqlite::Use;
using namespace storefile;

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";

// Doubles put in the file by hand may not fit a float; converting those would be undefined.
std::optional<float> asFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::string floatText(double value) {
    char buf[64];
    const auto fits = asFloat(value);
    const auto res = fits ? std::to_chars(buf, buf + sizeof buf, *fits)
                          : std::to_chars(buf, buf + sizeof buf, value);
    return {buf, res.ptr};
}

std::string valueText(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return floatText(sqlite3_column_double(stmt, col));
        case SQLITE_NULL:
            return {};
        default:
            return std::string(columnText(stmt, col));
    }
}

// A value to store: an integer, a float (as SQLite keeps it) or a text.
using Value = std::variant<sqlite3_int64, double, std::string_view>;

int bindValue(const Use& q, const Value& value) {
    if (const auto* number = std::get_if<sqlite3_int64>(&value)) {
        return sqlite3_bind_int64(q.get(), 3, *number);
    }
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(q.get(), 3, *real);
    return q.text(3, std::get<std::string_view>(value));
}

// How long a store waits for another process that holds its file, per statement and in all
// while setting up; a game that starts twice at once must not lose either one's settings.
constexpr int kBusyMilliseconds = 5000;

// SQLite messages can span lines; the game's log wants one line per problem.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Why the file at `path` is not one to open, when it is to be left as it is: no path at all, a
// link that leads nowhere, a folder that cannot be made, a file this user may not read.
std::optional<std::string> whyLeftAsItIs(const std::string& path) {
    if (path.empty()) return "no place to keep settings (no home folder found)";
    if (leadsRoundInALoop(path)) {
        return "'" + path + "' is a symbolic link that leads round in a loop; it was left in place";
    }
    if (const std::string link = linkGoesNowhere(path); !link.empty()) {
        return "'" + path + "' is " + link + "; it was left in place";
    }
    const fs::path file(path);
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) return "cannot create the folder for '" + path + "' (" + ec.message() + ")";
    }
    // Most likely another user's: not ours to move aside, and not damaged as far as we know.
    if (const int err = cannotRead(path)) {
        return "'" + path + "' cannot be read (" + errnoText(err) + "); it was left as it is";
    }
    return std::nullopt;
}

// Absolute, so SQLite never reads the name as ":memory:" or a "file:" URI.
std::string sqliteName(const std::string& path) {
    std::error_code ec;
    std::string target = fs::absolute(fs::path(path), ec).string();
    return ec ? path : target;
}

}  // namespace

struct PrefsStore::Impl {
    Db db;
    Stmt has, get, put, all;
    std::string path;
    Report report;
    bool readOnlyCopy = false;
    bool meantToSave = false;  // opened for a file, not as a plain memory store
    bool lastWriteFailed = false;
    // The file as SQLite names it, what it was when opened, and the write-ahead log beside it.
    std::string dbFile;
    FileId opened;
    std::string walFile;
    std::optional<FileId> wal;
    // writeTogether(): how deep the calls are, and what first went wrong in the outermost one.
    int togetherDepth = 0;
    std::optional<std::string> togetherTrouble;
    std::string togetherFull;  // why the disk took none of its writes, if that is what failed

    std::string where() const { return path.empty() ? "memory" : "'" + path + "'"; }

    void say(const std::string& line) const {
        if (report) report(oneLine(line));
    }

    void failed(const std::string& what) const {
        say("prefs: could not " + what + " in " + where() + " (" + sqlite3_errmsg(db.get()) + ")");
    }

    // Leaves `q` on the value row when `key` holds `type`.
    bool find(const Use& q, std::string_view key, std::string_view type) const {
        if (q.text(1, key) != SQLITE_OK || q.text(2, type) != SQLITE_OK) return false;
        const int rc = sqlite3_step(q.get());
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) failed("read '" + std::string(key) + "'");
        return false;
    }

    bool together() const { return togetherDepth > 0; }

    // Inside writeTogether(), after one write went wrong the rest are not even tried.
    bool skipWrite() const { return together() && togetherTrouble; }

    void failTogether(const std::string& what) {
        if (!togetherTrouble) togetherTrouble = what;
    }

    // Writes one value; on a disk that has just filled, goes on in memory and writes it there.
    void store(std::string_view key, std::string_view type, const Value& value) {
        checkTheFile();
        if (skipWrite()) return;
        int rc = SQLITE_OK;
        std::string full;  // why the disk takes no more, when that is what failed
        std::string why;
        {
            const Use q(put);
            rc = bindValue(q, value);
            if (rc == SQLITE_OK) rc = q.text(1, key);
            if (rc == SQLITE_OK) rc = q.text(2, type);
            if (rc == SQLITE_OK) rc = sqlite3_step(q.get());
            if (rc != SQLITE_DONE) {
                full = takesNoMoreWrites(db.get(), rc);
                why = sqlite3_errmsg(db.get());
            }
        }
        if (rc == SQLITE_DONE) {
            if (!together()) lastWriteFailed = false;
            return;
        }
        if (together()) {
            // Rolled back as a whole when the outermost writeTogether() ends.
            if (togetherFull.empty()) togetherFull = full;
            failTogether("could not save '" + std::string(key) + "' (" + why + ")");
            return;
        }
        // SQLite advises an explicit rollback after a failed write in case one is still open.
        rollBackIfOpen();
        if (!full.empty() && !path.empty()) {
            goOnInMemory(full);
            store(key, type, value);
            return;
        }
        lastWriteFailed = true;
        say("prefs: could not save '" + std::string(key) + "' in " + where() + " (" + why + ")");
    }

    void rollBackIfOpen() {
        if (!sqlite3_get_autocommit(db.get())) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    std::optional<Trouble> setUp(bool onDisk) {
        sqlite3* const raw = db.get();
        sqlite3_extended_result_codes(raw, 1);
        if (onDisk) {
            sqlite3_busy_timeout(raw, kBusyMilliseconds);
            // Looking at a file must not change it: a damaged one is kept aside as found.
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (auto trouble = checkHealth(raw)) return trouble;
            Rows rows;
            if (const int rc = collect(raw, "PRAGMA journal_mode=WAL", &rows)) {
                return fromSqlite(raw, rc);
            }
            if (firstCell(rows) != "wal") {
                return Trouble{"could not use write-ahead logging (got '" + firstCell(rows) + "')",
                               false};
            }
            // FULL so a write that returned is still there after a crash or power cut.
            if (const int rc = collect(raw, "PRAGMA synchronous=FULL", nullptr)) {
                return fromSqlite(raw, rc);
            }
        }
        const char* create =
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
        if (const int rc = collect(raw, create, nullptr)) return fromSqlite(raw, rc);

        const std::pair<Stmt*, const char*> statements[] = {
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&get, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2"},
            {&put,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&all, "SELECT key, type, value FROM prefs ORDER BY key"},
        };
        for (const auto& [slot, sql] : statements) {
            sqlite3_stmt* stmt = nullptr;
            const int rc =
                sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            slot->reset(stmt);
            if (rc != SQLITE_OK) return fromSqlite(raw, rc);
        }
        // A healthy store folds its log back into the file when the game closes.
        if (onDisk) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    void beginTogether() {
        togetherDepth = 1;
        togetherTrouble.reset();
        if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failTogether(std::string("could not start (") + sqlite3_errmsg(db.get()) + ")");
        }
    }

    enum class Ended { saved, failed, full };

    // Commits when asked and nothing went wrong; otherwise nothing of it stays. Says whether it
    // was saved, or that the disk filled on the way and the store now goes on in memory.
    Ended endTogether(bool commit) {
        togetherDepth = 0;
        if (commit && !togetherTrouble &&
            sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            togetherFull = takesNoMoreWrites(db.get(), sqlite3_extended_errcode(db.get()));
            failTogether(std::string("could not commit (") + sqlite3_errmsg(db.get()) + ")");
        }
        // SQLite may already have rolled back on its own after some failures.
        rollBackIfOpen();
        const std::string full = std::exchange(togetherFull, {});
        if (commit && !full.empty() && !path.empty()) {
            goOnInMemory(full);
            togetherTrouble.reset();
            return Ended::full;
        }
        if (commit && togetherTrouble) {
            say("prefs: saving settings together in " + where() + " failed: " + *togetherTrouble +
                "; none of them was saved");
        }
        const bool saved = commit && !togetherTrouble;
        if (commit) lastWriteFailed = !saved;
        togetherTrouble.reset();
        return saved ? Ended::saved : Ended::failed;
    }

    // Remembers the file just opened, and its log (a read makes SQLite open the log).
    void noteTheFile() {
        const char* name = sqlite3_db_filename(db.get(), "main");
        dbFile = name ? name : "";
        opened = idOf(dbFile).value_or(FileId{});
        hasKeyQuietly();
        const char* log = name ? sqlite3_filename_wal(name) : nullptr;
        walFile = log ? log : "";
        wal = idOf(walFile);
    }

    void hasKeyQuietly() {
        const Use q(has);
        if (q.text(1, "") == SQLITE_OK) sqlite3_step(q.get());
    }

    enum class Change { none, gone, replaced, damaged };

    // Whether the file at the path is still the one opened: same file, not shorter (nothing
    // here ever shrinks it, not even another game on it), still starting as SQLite does.
    Change fileChange() {
        const auto now = idOf(dbFile);
        if (!now) return Change::gone;
        if (now->device != opened.device || now->inode != opened.inode) return Change::replaced;
        if (now->size < opened.size || (now->size > 0 && !openFileStartsAsSqlite(db.get()))) {
            return Change::damaged;
        }
        opened.size = now->size;
        return Change::none;
    }

    static const char* changeText(Change change) {
        switch (change) {
            case Change::gone:
                return "was deleted";
            case Change::replaced:
                return "was replaced by another file";
            default:
                return "was cut short or overwritten";
        }
    }

    // Before a write: a file that is no longer ours gets nothing more from this store.
    void checkTheFile() {
        if (path.empty() || together()) return;
        const Change change = fileChange();
        if (change == Change::none) return;
        std::string copyFailed;
        auto memory = inMemory(report, db.get(), &copyFailed);
        letGoOfTheFile(change);
        adopt(*memory);
        const std::string was = where();
        path.clear();
        say("prefs: " + was + " " + changeText(change) +
            " while the game ran; it was left as it is, and " +
            (copyFailed.empty() ? "the settings it held last only until the game closes"
                                : "its settings could not be kept (" + copyFailed + ")") +
            "; changes will not be saved");
    }

    // The disk takes no more: the game goes on with a copy of what the file holds. The file is left
    // as it is, its log too (folding the log in needs room, and the next start reads it).
    void goOnInMemory(const std::string& why) {
        std::string copyFailed;
        auto memory = inMemory(report, db.get(), &copyFailed);
        letGoOfTheFile(Change::damaged);  // which takes nothing away beside it
        adopt(*memory);
        const std::string was = where();
        path.clear();
        say("prefs: " + was + " cannot be written (" + why + "); " +
            (copyFailed.empty() ? "the game goes on with what it held"
                                : "what it held could not be kept (" + copyFailed + ")") +
            ", and changes will not be saved");
    }

    // Takes over a memory store's connection, its statements with it.
    void adopt(Impl& memory) {
        db = std::move(memory.db);
        has = std::move(memory.has);
        get = std::move(memory.get);
        put = std::move(memory.put);
        all = std::move(memory.all);
    }

    // Closes the connection without folding the log into the file. Our log must not be left
    // beside another file either: SQLite would play it into that file at the next start.
    void letGoOfTheFile(Change change) {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        all.reset();
        put.reset();
        get.reset();
        has.reset();
        db.reset();
        if (change == Change::damaged || !wal) return;
        const auto now = idOf(walFile);
        if (now && now->device == wal->device && now->inode == wal->inode) {
            ::unlink(walFile.c_str());
        }
    }

    ~Impl() {
        if (path.empty() || dbFile.empty() || !db) return;
        if (const Change change = fileChange(); change != Change::none) letGoOfTheFile(change);
    }

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // `from`, when given, is a healthy file whose settings the memory store starts with; if they
    // cannot be copied, `copyFailed` says why and the store starts empty.
    static std::unique_ptr<Impl> inMemory(const Report& report, sqlite3* from = nullptr,
                                          std::string* copyFailed = nullptr) {
        auto impl = std::make_unique<Impl>();
        impl->report = report;
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        impl->db.reset(raw);
        if (from && raw) {
            sqlite3_backup* copy = sqlite3_backup_init(raw, "main", from, "main");
            int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(raw);
            if (copy) rc = sqlite3_backup_finish(copy) == SQLITE_OK ? SQLITE_OK : rc;
            if (rc != SQLITE_OK && copyFailed) {
                *copyFailed = std::string(sqlite3_errstr(rc)) + " (" + sqlite3_errmsg(from) + ")";
                return inMemory(report);
            }
        }
        // Only running out of memory can stop this; every call then reports instead.
        if (const auto trouble = impl->setUp(false)) {
            impl->say("prefs: could not set up settings in memory (" + trouble->what + ")");
        }
        return impl;
    }

    // A store this user may read but not write: the game sees its saved settings, changes last
    // only until it closes, and the file is never touched.
    static std::unique_ptr<Impl> copyOfReadOnly(const std::string& path, const std::string& target,
                                                const Report& report, const std::string& why,
                                                const char* how = "immutable=1") {
        const std::string start = "prefs: '" + path + "' cannot be written (" + why + "); ";
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(readOnlyUri(target, how).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Db file(raw);
        std::optional<Trouble> trouble;
        if (rc != SQLITE_OK) {
            trouble =
                Trouble{std::string("could not be opened (") + sqlite3_errmsg(raw) + ")", false};
        } else {
            sqlite3_extended_result_codes(raw, 1);
            trouble = checkHealth(raw);
        }
        std::string copyFailed;
        auto impl = inMemory(report, trouble ? nullptr : raw, &copyFailed);
        impl->meantToSave = true;
        if (!copyFailed.empty()) trouble = Trouble{"could not be read (" + copyFailed + ")", false};
        if (trouble) {
            impl->say(start + "it " + trouble->what +
                      " and was left as it is; settings will last only until the game closes");
        } else {
            impl->readOnlyCopy = true;
            impl->say(start + "its saved settings are read, but changes will not be saved");
        }
        return impl;
    }

    // The disk is full: the game goes on with a copy of the file. The last writes may still sit
    // in the log; only a look that reads it sees them.
    static std::unique_ptr<Impl> copyOnFullDisk(const std::string& path, const std::string& target,
                                                const Report& report,
                                                const std::vector<std::string>& companionsBefore) {
        removeEmptyCompanions(target, companionsBefore);
        std::error_code sizeError;
        const bool logHolds = fs::file_size(target + "-wal", sizeError) > 0 && !sizeError;
        return copyOfReadOnly(path, target, report, "the disk is full",
                              logHolds ? "mode=ro&readonly_shm=1" : "immutable=1");
    }

    // The store of the file itself, or its copy in memory when the file opens read-only or the
    // disk is full. Null, with `trouble` saying why, when the file cannot be used: let go of by
    // then, so it can be moved aside. Some set-up steps (the first one on a new file, the switch
    // to write-ahead logging) give up at once while another process holds the file instead of
    // waiting for it, so the whole set-up is tried again until the wait runs out.
    static std::unique_ptr<Impl> openFile(const std::string& path, const std::string& target,
                                          const Report& report, std::optional<Trouble>& trouble) {
        const auto companionsBefore = companionsOf(target);
        auto pause = std::chrono::milliseconds(2);
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
        for (;;) {
            auto impl = std::make_unique<Impl>();
            impl->path = path;
            impl->report = report;
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(target.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            impl->db.reset(raw);
            if (rc == SQLITE_OK && sqlite3_db_readonly(raw, "main") == 1) {
                impl.reset();  // nothing has been read through it yet
                return copyOfReadOnly(path, target, report, whyNotWritable(path));
            }
            if (rc == SQLITE_OK) {
                trouble = impl->setUp(true);
            } else {
                trouble =
                    Trouble{std::string("could not be opened (") + sqlite3_errmsg(raw) + ")", true};
            }
            if (!trouble) {
                impl->meantToSave = true;
                impl->noteTheFile();
                return impl;
            }
            impl.reset();
            if (trouble->noRoom) return copyOnFullDisk(path, target, report, companionsBefore);
            if (!trouble->busy || std::chrono::steady_clock::now() >= giveUp) return nullptr;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
    }

    // A store in memory instead of the file, saying once why.
    static std::unique_ptr<Impl> instead(const std::string& problem, const Report& report) {
        if (report) {
            report(
                oneLine("prefs: " + problem + "; settings will last only until the game closes"));
        }
        auto impl = inMemory(report);
        impl->meantToSave = true;
        return impl;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, const Report& report) {
    const auto store = [](std::unique_ptr<Impl> impl) {
        return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    };
    if (const auto why = whyLeftAsItIs(path)) return store(Impl::instead(*why, report));
    std::optional<Trouble> trouble;
    if (plainlyNotSqlite(path)) {
        trouble = Trouble{"is damaged (file is not a database)", true};
    } else if (auto impl = Impl::openFile(path, sqliteName(path), report, trouble)) {
        return store(std::move(impl));
    }
    std::string problem = "'" + path + "' " + trouble->what;
    if (trouble->moveAside) problem += moveAside(path);
    return store(Impl::instead(problem, report));
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(Impl::inMemory(nullptr)));
}

std::string PrefsStore::defaultPath() {
    fs::path base;
    // A relative XDG_DATA_HOME is invalid by the desktop convention and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !home[0]) return {};
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "Bunstack" / "prefs.sqlite").string();
}

bool PrefsStore::hasKey(std::string_view key) const {
    const Use q(impl_->has);
    if (q.text(1, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(q.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->failed("read '" + std::string(key) + "'");
    return rc == SQLITE_ROW;
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
    const Use q(impl_->get);
    if (!impl_->find(q, key, kInt) || sqlite3_column_type(q.get(), 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(q.get(), 0);
    if (value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
    const Use q(impl_->get);
    if (!impl_->find(q, key, kFloat) || sqlite3_column_type(q.get(), 0) != SQLITE_FLOAT) {
        return defaultValue;
    }
    return asFloat(sqlite3_column_double(q.get(), 0)).value_or(defaultValue);
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Use q(impl_->get);
    if (!impl_->find(q, key, kText) || sqlite3_column_type(q.get(), 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    return std::string(columnText(q.get(), 0));
}

void PrefsStore::setInt(std::string_view key, int value) {
    impl_->store(key, kInt, sqlite3_int64{value});
}

void PrefsStore::setFloat(std::string_view key, float value) {
    // SQLite would keep NaN as NULL, which then reads back as something else.
    if (std::isnan(value)) {
        if (impl_->together()) {
            impl_->failTogether(std::string(1, '\'').append(key).append("' is not a number (NaN)"));
            return;
        }
        impl_->say("prefs: not saving '" + std::string(key) + "' because it is not a number (NaN)");
        return;
    }
    impl_->store(key, kFloat, static_cast<double>(value));
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    impl_->store(key, kText, value);
}

bool PrefsStore::writeTogether(const std::function<void()>& writes) {
    Impl& impl = *impl_;
    if (impl.together()) {
        // Joins the outer call, which commits or rolls back the lot.
        ++impl.togetherDepth;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{impl.togetherDepth};
        if (writes) writes();
        return !impl.togetherTrouble;
    }
    impl.checkTheFile();
    impl.beginTogether();
    try {
        if (writes) writes();
    } catch (...) {
        impl.endTogether(false);
        throw;
    }
    switch (impl.endTogether(true)) {
        case Impl::Ended::saved:
            return true;
        case Impl::Ended::full:
            // The same writes again, now in memory, deciding on what it holds.
            return writeTogether(writes);
        default:
            return false;
    }
}

PendingChange PrefsStore::change(const Decide& decide) {
    PendingChange answer;
    if (impl_->together()) {
        impl_->say(
            "prefs: a change decided on what is stored was asked for inside other writes "
            "together; it was not made");
        answer.settle(PendingChange::Outcome::failed);
        return answer;
    }
    // A refusal rolls back whatever `decide` wrote before it said no.
    struct Refused {};
    try {
        const bool saved = writeTogether([&] {
            if (!decide || !decide(*this)) throw Refused{};
        });
        answer.settle(saved ? PendingChange::Outcome::made : PendingChange::Outcome::failed);
    } catch (const Refused&) {
        answer.settle(PendingChange::Outcome::refused);
    } catch (...) {
        answer.settle(PendingChange::Outcome::failed);
        throw;
    }
    return answer;
}

int PrefsStore::addInt(std::string_view key, int amount) {
    return addIntTogether(*this, key, amount);
}

bool PrefsStore::spendInt(std::string_view key, int amount) {
    return spendIntTogether(*this, key, amount);
}

std::vector<PrefsStore::Entry> PrefsStore::list() const {
    std::vector<Entry> entries;
    const Use q(impl_->all);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        entries.push_back({std::string(columnText(q.get(), 0)), std::string(columnText(q.get(), 1)),
                           valueText(q.get(), 2)});
    }
    if (rc != SQLITE_DONE) impl_->failed("list the settings");
    return entries;
}

bool PrefsStore::inMemory() const {
    return impl_->path.empty();
}

bool PrefsStore::readOnly() const {
    return impl_->readOnlyCopy;
}

bool PrefsStore::notSaving() const {
    return impl_->meantToSave && (impl_->path.empty() || impl_->lastWriteFailed);
}

const std::string& PrefsStore::path() const {
    return impl_->path;
}

}  // namespace platform
