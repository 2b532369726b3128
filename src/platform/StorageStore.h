#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyStorage;

// The preferences store on a key storage (the browser's): all of it is one value under one key,
// so each commit is one write of every key, and a closed page never keeps half a purchase. Reads
// and commits see the value as stored now, so a second page of the game on the same storage
// keeps its own changes and the other one's. Without storage, or once it is full, it plays on in
// memory and says so once; a damaged value is kept aside under another key and reported.
class StorageStore {
public:
    using Report = std::function<void(const std::string&)>;

    struct Entry {
        std::string key;
        std::string type;  // "int", "float", "text"
        std::string value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // storage may be null: memory only, nothing said.
    StorageStore(KeyStorage* storage, std::string key, Report report);

    bool hasKey(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool writeTogether(const std::function<void()>& writes);
    int addInt(std::string_view key, int amount);
    bool spendInt(std::string_view key, int amount);
    std::vector<Entry> list() const;

    // Nothing more reaches the storage (there is none, or it filled up).
    bool inMemory() const { return storage_ == nullptr; }
    const std::string& key() const { return key_; }

    // The value as it is written and read back; exposed for the tests.
    static std::string encode(const std::map<std::string, Entry, std::less<>>& entries);
    static std::optional<std::map<std::string, Entry, std::less<>>> decode(std::string_view text,
                                                                           std::string& why);

private:
    using Entries = std::map<std::string, Entry, std::less<>>;

    void load();
    void keepAside(const std::string& damaged, const std::string& why);
    void refresh() const;
    void put(std::string_view key, std::string type, std::string value);
    bool commit();
    void say(const std::string& line) const;
    const Entry* find(std::string_view key, std::string_view type) const;

    mutable KeyStorage* storage_;
    std::string key_;
    Report report_;
    mutable Entries entries_;
    mutable std::string seen_;  // the stored value entries_ was read from
    Entries before_;            // as the open transaction found them
    int depth_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace platform
