#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyStorage.h"

namespace platform {

// The preferences store on a key storage (the browser's): all of it is one value under one key,
// so each commit is one write of every key, and a closed page never keeps half a purchase.
//
// Each change is kept as what it does (a key set, money added, money spent if it is there, a
// value read that the change was decided on) and played again on the value as stored when its
// turn comes, with no other page's change in between: a grant adds to what another window saved
// meanwhile, and a purchase whose money or item another window took is refused as a whole. Until
// then this page reads its changes as made. Without storage, or once it is full, it plays on in
// memory and says so once; a damaged saved game is kept aside under one other key and reported.
class StorageStore {
public:
    using Report = std::function<void(const std::string&)>;

    struct Entry {
        std::string key;
        std::string type;  // "int", "float", "text"
        std::string value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    // storage may be null: memory only, nothing said.
    StorageStore(KeyStorage* storage, std::string key, Report report);
    StorageStore(const StorageStore&) = delete;
    StorageStore& operator=(const StorageStore&) = delete;

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // False when a write failed, or the storage refused the lot at once; true when it was saved,
    // kept in memory (the storage was found full) or waits for its turn (see settled()).
    bool writeTogether(const std::function<void()>& writes);
    // How the changes of one writeTogether() ended once their turn came: saved (also when kept
    // in memory, the storage full), refused (what they were decided on had changed meanwhile),
    // or failed (a write failed; nothing was kept).
    enum class Ending { saved, refused, failed };
    using Ended = std::function<void(Ending)>;
    // As writeTogether(); `ended` hears how it ended, at once or when its turn comes. Not inside
    // another writeTogether() (it then ends failed, said once).
    void writeTogether(const std::function<void()>& writes, const Ended& ended);
    int addInt(std::string_view key, int amount);
    bool spendInt(std::string_view key, int amount);
    std::vector<Entry> list() const;

    // Every change made here has had its turn: saved, refused or kept in memory only.
    bool settled() const { return pending_.empty(); }
    // Changes refused when their turn came, since the store opened.
    int refused() const { return refused_; }
    // Nothing more reaches the storage (there is none, it is full, or it refused to keep a
    // change).
    bool inMemory() const { return storage_ == nullptr; }
    const std::string& key() const { return key_; }
    // Where the one copy of a damaged saved game is kept.
    std::string asideKey() const { return key_ + ".damaged"; }

    // The value as it is written and read back; exposed for the tests. A value that does not
    // read as its type is left out of what decode() gives and named in `damaged`.
    static std::string encode(const Entries& entries);
    static std::optional<Entries> decode(std::string_view text, std::string& why,
                                         std::vector<std::string>* damaged = nullptr);

private:
    struct Op {
        enum class Kind { put, add, spend, expect };
        Kind kind;
        std::string key;
        std::optional<Entry> entry;  // put: the new one; expect: the one read (nothing: none)
        int amount = 0;
    };
    struct Batch {
        std::uint64_t id;
        std::vector<Op> ops;
        Ended ended;
    };

    void load();
    bool keepAside(const std::string& text);
    void refresh() const;
    void rebuild() const;
    bool takeStored(const std::optional<std::string>& text) const;
    void record(Op op);
    void expect(std::string_view key) const;
    void put(std::string_view key, std::string type, std::string value);
    void begin(const std::function<void()>& writes, const Ended& ended);
    void commit(const Ended& ended);
    KeyStorage::Verdict decide(std::uint64_t id, const std::optional<std::string>& stored) const;
    void decided(std::uint64_t id, KeyStorage::Outcome outcome,
                 const std::optional<std::string>& stored);
    void goInMemory(const std::string& line);
    void say(const std::string& line) const;
    const Entry* find(std::string_view key, std::string_view type) const;
    static bool play(Entries& entries, const std::vector<Op>& ops);

    mutable KeyStorage* storage_;
    std::string key_;
    Report report_;
    mutable Entries entries_;  // as this page reads them: the stored ones and its own changes
    mutable Entries stored_;   // as last seen in the storage
    mutable std::optional<std::string> seen_;  // the text stored_ was read from
    std::optional<std::string> setAside_;      // a damaged text kept aside: it reads as empty
    Entries before_;                           // as the open transaction found them
    mutable std::vector<Op> ops_;              // what the open transaction does
    mutable std::set<std::string, std::less<>> touched_;  // keys it wrote or read already
    std::deque<Batch> pending_;
    std::uint64_t nextBatch_ = 1;
    int refused_ = 0;
    int depth_ = 0;
    std::optional<std::string> failure_;
    std::shared_ptr<StorageStore*> self_;  // what a late answer of the storage finds
};

}  // namespace platform
