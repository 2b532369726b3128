#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The store file's health: what is wrong with a file before or while SQLite has it, links and
// files that are the player's and left as found, a damaged file kept aside under a new name,
// and which file a name stands for. Nothing here deletes or overwrites what the player had.
namespace platform::storefile {

// What stands in the way of using the file.
struct Trouble {
    std::string what;
    bool moveAside = false;  // only for files that are plainly not a good prefs file
    bool busy = false;       // another process holds the file; worth trying again
    bool noRoom = false;     // the disk is full: the file is fine, it only cannot grow
};

// What an SQLite failure says about the file: damaged, busy, out of room or something else.
Trouble fromSqlite(sqlite3* db, int rc);

// While the game runs: the file is fine but the disk takes no more of it. A full disk shows as
// SQLITE_FULL; a write refused on the way (a quota, a size limit) as a failed write, whose
// errno SQLite has lost by the time it answers.
// Empty when it is some other failure.
std::string takesNoMoreWrites(sqlite3* db, int extended);

// Reads only, so it also serves for a file this user may not write.
std::optional<Trouble> checkHealth(sqlite3* db);

// SQLite starts a log and index beside any file that has a -wal companion, even garbage, so
// garbage is caught before SQLite sees it and everything is kept aside exactly as found.
bool plainlyNotSqlite(const std::string& path);

// The first bytes of the file `db` has open, read through SQLite's own handle. Opening and
// closing the file beside it would let go of this game's hold on it (a process's locks on a file
// go with any close of it); another game ending would then take itself for the last one, fold
// the log in and delete it while this game still writes there, and those writes would be lost.
bool openFileStartsAsSqlite(sqlite3* db);

// A symbolic link that leads back to itself: not a damaged store, nothing to move aside.
bool leadsRoundInALoop(const std::string& path);

// A symbolic link that leads to nothing (a drive not mounted) or to something other than a file:
// what it is, or nothing for any other path. Such a link is the player's, not a damaged store.
std::string linkGoesNowhere(const std::string& path);

// Which file a name stands for, so a file swapped in under the same name is noticed.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
};

std::optional<FileId> idOf(const std::string& file);

// 0, or why this user may not read the file at `path`. Only plain files are tried.
int cannotRead(const std::string& path);

std::string whyNotWritable(const std::string& path);

// A read-only look at the file. `how` is "immutable=1", which never leaves a -shm or -wal
// beside the file as a plain read-only open of a file in write-ahead mode would (owned by this
// user, in another user's folder), or "mode=ro&readonly_shm=1", which also reads what the log
// holds and writes nothing (on a full disk).
std::string readOnlyUri(const std::string& absolutePath, const char* how);

std::string errnoText(int err);

// Which of the log and index files sit beside the store file.
std::vector<std::string> companionsOf(const std::string& file);

// Takes away the log and index that a try at opening made and left holding nothing (an empty
// log, an index begun but never grown), and nothing else.
void removeEmptyCompanions(const std::string& file, const std::vector<std::string>& before);

// Keeps the player's old file (and its journal companions) next to where it was, under the
// first free "<path>.damaged-<N>". What was done, as the end of a report line ("; moved it to
// ..."), or empty when there is no file.
std::string moveAside(const std::string& path);

}  // namespace platform::storefile
