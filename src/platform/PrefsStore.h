#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PendingChange.h"

namespace platform {

// Integers, floats and texts by key. Every write is committed before the call returns, except
// inside writeTogether(), whose writes commit when it returns. Use one store from one thread at
// a time.
class PrefsStore {
public:
    using Report = std::function<void(const std::string&)>;  // one diagnostic line

    // Opens or creates the store file. If it cannot be opened or is damaged, reports ONE clear
    // line (naming the path and what was wrong), renames the file aside as "<path>.damaged-<N>"
    // (first unused N, never deleting or overwriting anything), and returns a store that works
    // in memory. A file this user may not read, or a symbolic link that leads round in a loop,
    // to nothing (a drive not mounted) or to what is not a file, is reported and left as it is.
    // A file that can be read but not written (also on a disk that is full) is copied into
    // memory, so its saved settings still read back; changes then last until the game closes.
    // The same when the disk fills while the game runs: the write that found it full and every
    // one after it are kept in memory, and it is said once. A file busy with another process is
    // waited for.
    //
    // Before each write the store checks that the file at the path is still the one it opened.
    // One replaced, truncated or deleted meanwhile is reported once and left as it is; the store
    // goes on in memory with what it held, and never writes into that file or deletes it.
    static std::unique_ptr<PrefsStore> open(const std::string& path, const Report& report);
    static std::unique_ptr<PrefsStore> openInMemory();

    // $XDG_DATA_HOME/Bunstack/prefs.sqlite, else $HOME/.local/share/Bunstack/prefs.sqlite.
    // Folders are created by open() as needed, not here.
    static std::string defaultPath();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool hasKey(std::string_view key) const;

    // A key holds one type; reading it as another type, or an absent key, gives the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    // Writing a key replaces its value and its type. A failed write is reported, never thrown.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);  // NaN is refused with a report
    void setString(std::string_view key, std::string_view value);

    // Every set* made inside `writes` commits together: all of them or none. A call made inside
    // another joins the outer one. If a write fails (or a NaN is refused) the whole lot is rolled
    // back and reported in one line, never thrown; the set* calls after it do nothing. An
    // exception from `writes` rolls back too and is passed on. Reads inside see the writes, and
    // no other process writes in between: what is read inside is still so when it commits.
    // Returns whether the lot was saved (inside another call: whether nothing failed so far).
    // When the disk fills on the way, the store goes on in memory (see open()) and runs `writes`
    // once more there, so `writes` decides from what it reads rather than counting on one run.
    bool writeTogether(const std::function<void()>& writes);

    // A change decided on what is stored at the moment it is made, never on what a screen read
    // earlier: `decide` reads through the store and makes its set* calls (or addInt, spendInt),
    // all in one transaction that no other game's change enters, and returns false to refuse;
    // then nothing it wrote stays. The answer says made, refused or failed (nothing changed, and
    // reported). This store answers before it returns. The page's store, shared with other
    // windows, runs `decide` at once on what the page reads and decides what it did again on
    // what is stored when its turn comes, answering a frame or a few later (refused, when what
    // `decide` read has changed meanwhile); `decide` holds by value what it needs.
    // A transaction of its own: never called inside writeTogether() (that fails, reported).
    using Decide = std::function<bool(PrefsStore&)>;
    PendingChange change(const Decide& decide);

    // Money and counts change by amounts, never by writing back a total read earlier, so a game
    // running beside this one on the same store keeps its change too. Each reads, checks and
    // writes inside one writeTogether() (joining one already open).
    //
    // Adds `amount` to the integer under `key` (absent, or of another type: 0), stopping at the
    // ends of the int range. Returns the value now stored (the old one if the write failed).
    int addInt(std::string_view key, int amount);
    // Takes `amount` (0 or more) from the integer under `key` only if it holds at least that
    // much, and says whether it did; otherwise nothing is written.
    bool spendInt(std::string_view key, int amount);

    struct Entry {
        std::string key;
        std::string type;  // "int", "float", "text"
        std::string value;
    };
    // Sorted by key (byte order); value as text, floats in shortest round-trip form.
    std::vector<Entry> list() const;

    bool inMemory() const;
    // In memory but started from a file this user may read and not write (it says so once).
    bool readOnly() const;
    // Changes are not being saved: the store meant to keep a file but runs in memory (the file
    // could not be used, is read-only or was replaced), or its last write failed. The store has
    // said why in its report; screens may tell the player once. Never so for openInMemory().
    bool notSaving() const;
    const std::string& path() const;  // empty for in-memory

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
