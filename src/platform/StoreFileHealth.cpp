/*
 * Tells whether a store file can be used, and keeps a bad one out of the way without overwriting
 * anything. Some checks take a path and ask the file system directly, which suits the time before
 * a connection exists; others take an open connection and ask through SQLite. Failures come back
 * as a Trouble or as text that fits into a report line. No state is kept between calls, but
 * companionsOf() has to run before an open attempt so that removeEmptyCompanions() can tell
 * afterwards what the attempt made.
 */
#include "platform/StoreFileHealth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Sqlite.h"

namespace platform::storefile {
namespace {

namespace fs = std::filesystem;
using sqlite::collect;
using sqlite::firstCell;
using sqlite::Rows;

// SQLite says SQLITE_FULL only for some of the ways a full disk shows.
bool noRoomLeft(sqlite3* db, int primary) {
    // The system errno counts whatever the result code is, so an I/O error caused by ENOSPC is
    // still taken as a full disk.
    const int err = sqlite3_system_errno(db);
    return primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// PRAGMA table_info rows: cid, name, type, notnull, dflt_value, pk.
bool rightShape(const Rows& cols) {
    auto is = [&](std::size_t i, const char* name, const char* pk) {
        return cols[i].size() == 6 && cols[i][1] == name && cols[i][5] == pk;
    };
    // The count is tested first, which keeps the indexes 0 to 2 in range. Only the key column must
    // be declared TEXT; the declared types of the other two are not looked at.
    return cols.size() == 3 && is(0, "key", "1") && cols[0][2] == "TEXT" && is(1, "type", "0") &&
           is(2, "value", "0");
}

constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// Only for a file no connection of this game has open: see openFileStartsAsSqlite().
bool startsAsSqlite(const std::string& path) {
    char head[sizeof kSqliteMagic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    // gcount() is below 16 for a shorter file and 0 for one that could not be opened, so both give
    // false.
    return in.gcount() == sizeof head && std::equal(head, head + sizeof head, kSqliteMagic);
}

// Looks at the name itself without following a link, so a dangling link still counts as taken.
bool taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Returns 0 or an errno value; never replaces an existing file.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // Some file systems lack the no-replace flag; check by hand instead.
    if (taken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// SQLite's index is 32 KiB as soon as it holds anything; a smaller one is only begun.
constexpr std::uintmax_t kIndexBytes = 32768;

}  // namespace

std::string takesNoMoreWrites(sqlite3* db, int extended) {
    // The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR. This test goes first so that a failed write with ENOSPC is
    // reported as a full disk.
    if (noRoomLeft(db, extended & 0xff)) return "the disk is full";
    if (extended == SQLITE_IOERR_WRITE) {
        return std::string("the disk refused a write: ") + sqlite3_errmsg(db);
    }
    return {};
}

// sqlite3_errmsg() describes the latest call on the connection, so call this before using `db`
// again. Damage rules out noRoom, so a corrupt file is never excused by a full disk.
Trouble fromSqlite(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {
        std::string(damaged ? "is damaged (" : "could not be used (") + sqlite3_errmsg(db) + ")",
        damaged, primary == SQLITE_BUSY || primary == SQLITE_LOCKED,
        !damaged && noRoomLeft(db, primary)};
}

bool plainlyNotSqlite(const std::string& path) {
    std::error_code ec;
    // An empty file is left to SQLite, which takes it as a new database. `ec` is read last because
    // a failed file_size() returns a huge number, not 0.
    if (!fs::is_regular_file(fs::status(path, ec)) || fs::file_size(path, ec) == 0 || ec) {
        return false;
    }
    return !startsAsSqlite(path);
}

bool leadsRoundInALoop(const std::string& path) {
    struct stat link {};
    struct stat target {};
    // lstat() sees the link itself while stat() follows it; errno is only meaningful because
    // stat() was the last call to fail.
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
           ::stat(path.c_str(), &target) != 0 && errno == ELOOP;
}

std::string linkGoesNowhere(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {};
    std::error_code ec;
    // This is the link's first step only, whereas stat() below follows a chain of links to its
    // end.
    const std::string target = fs::read_symlink(path, ec).string();
    const std::string to = "a symbolic link to '" + target + "', ";
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return to + "which does not exist (not mounted?)";
        return {};  // a loop, or not ours to look into: said elsewhere
    }
    if (S_ISDIR(found.st_mode)) return to + "which is a folder";
    if (!S_ISREG(found.st_mode)) return to + "which is not a file";
    return {};
}

std::optional<FileId> idOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    // stat() follows links, so this identifies the file at the end. The size changes as that file
    // grows; device and inode do not.
    return FileId{st.st_dev, st.st_ino, st.st_size};
}

std::optional<Trouble> checkHealth(sqlite3* db) {
    Rows rows;
    if (const int rc = collect(db, "PRAGMA quick_check", &rows)) return fromSqlite(db, rc);
    if (firstCell(rows) != "ok") {
        return Trouble{"failed its health check (" + firstCell(rows) + ")", true};
    }
    rows.clear();
    if (const int rc = collect(db, "PRAGMA table_info(prefs)", &rows)) return fromSqlite(db, rc);
    // No rows means there is no prefs table yet, which is healthy.
    if (!rows.empty() && !rightShape(rows)) {
        return Trouble{"holds a prefs table of the wrong shape", true};
    }
    return std::nullopt;
}

int cannotRead(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec))) return 0;
    // O_NONBLOCK keeps the open from hanging should a pipe take the name after the check above.
    // The close below drops this process's locks on the file, so no connection here may have it
    // open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

std::string whyNotWritable(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0) return std::generic_category().message(errno);
    return "it opens read-only";
}

std::string readOnlyUri(const std::string& absolutePath, const char* how) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : absolutePath) {
        // Unsigned, because a negative char would give a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += ch;
        } else {
            // A '?' or '#' would end the path early and a '%' would start an escape. A space,
            // 0x20, becomes %20.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + how;
}

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

std::vector<std::string> companionsOf(const std::string& file) {
    std::vector<std::string> found;
    for (const char* companion : {"-wal", "-shm"}) {
        if (taken(file + companion)) found.push_back(file + companion);
    }
    return found;
}

void removeEmptyCompanions(const std::string& file, const std::vector<std::string>& before) {
    for (const std::string& made : companionsOf(file)) {
        std::error_code ec;
        // Whatever was there before the attempt stays, even if empty.
        if (std::find(before.begin(), before.end(), made) != before.end()) continue;
        if (!fs::is_regular_file(fs::symlink_status(made, ec))) continue;
        const std::uintmax_t size = fs::file_size(made, ec);
        const bool index = made.ends_with("-shm");
        // A log goes only at 0 bytes, an index at anything below 32768. A failed size query
        // removes nothing.
        if (!ec && (size == 0 || (index && size < kIndexBytes))) fs::remove(made, ec);
    }
}

std::string moveAside(const std::string& path) {
    std::error_code ec;
    if (!taken(path)) return {};
    if (fs::is_directory(fs::status(path, ec))) return "; it is a folder, so it was left in place";
    for (int n = 1; n <= 9999; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        // All three names must be free, since SQLite finds a log by its file's name: with number 1
        // taken, "p" becomes "p.damaged-2" and "p-wal" becomes "p.damaged-2-wal".
        if (taken(aside) || taken(aside + "-wal") || taken(aside + "-shm")) continue;
        if (const int err = renameNoReplace(path, aside)) {
            // Another process took the name since the check, so the next number is tried.
            if (err == EEXIST) continue;
            return "; could not move it aside (" + errnoText(err) + ")";
        }
        std::string note = "; moved it to '" + aside + "'";
        for (const std::string companion : {"-wal", "-shm"}) {
            if (!taken(path + companion)) continue;
            // The main file has already moved, so a failure here is added to the note and nothing
            // is undone.
            if (const int err = renameNoReplace(path + companion, aside + companion)) {
                note += " but not its " + companion + " file (" + errnoText(err) + ")";
            }
        }
        return note;
    }
    return "; found no free name to move it aside";
}

bool openFileStartsAsSqlite(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return false;
    }
    char head[sizeof kSqliteMagic] = {};
    // A file shorter than 16 bytes gives SQLITE_IOERR_SHORT_READ, so an empty one returns false
    // here.
    if (file->pMethods->xRead(file, head, sizeof head, 0) != SQLITE_OK) return false;
    return std::equal(head, head + sizeof head, kSqliteMagic);
}

}  // namespace platform::storefile
