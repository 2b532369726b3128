/*
 * Keeps the preferences as typed text in a map that mirrors one JSON value in the storage. Reads
 * first pass through refresh(), which takes over what another page has saved; writes pass through
 * writeTogether(), whose outermost call ends in commit(), the one place that writes the store's
 * key. A change is undone by copying before_ back over entries_. Once storage_ is null nothing is
 * read or written any more, and entries_ alone carries the game on.
 */
#include "platform/StorageStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/KeyStorage.h"
#include "platform/MoneyChanges.h"
#include "platform/Saturating.h"

namespace platform {

namespace {

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";
constexpr int kFormat = 1;

// Writes the shortest text that reads back as the same float, so 0.1f is stored as "0.1" and loses
// nothing on the way.
std::string floatText(float value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <class T>
std::optional<T> number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops early and "3000000000" overflows an int, and
    // both give nothing, so the getters fall back to their default.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

StorageStore::StorageStore(KeyStorage* storage, std::string key, Report report)
    : storage_(storage), key_(std::move(key)), report_(std::move(report)) {
    load();
}

void StorageStore::say(const std::string& line) const {
    if (report_) report_(line);
}

std::string StorageStore::encode(const Entries& entries) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, e] : entries)
        values[key] = nlohmann::json::array({e.type, e.value});
    return nlohmann::json{{"format", kFormat}, {"entries", values}}.dump();
}

// All or nothing: one bad entry rejects the whole value and `why` says which. Whether the text of
// an int or float really is a number is not checked here but when it is read.
std::optional<StorageStore::Entries> StorageStore::decode(std::string_view text, std::string& why) {
    // The last argument turns exceptions off; text that is no JSON comes back as a discarded
    // value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a saved game";
        return std::nullopt;
    }
    const auto format = doc.find("format");
    const auto values = doc.find("entries");
    if (format == doc.end() || *format != kFormat || values == doc.end() || !values->is_object()) {
        why = "not in the saved game's shape";
        return std::nullopt;
    }
    Entries entries;
    for (const auto& [key, v] : values->items()) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) {
            why = "the value of '" + key + "' is damaged";
            return std::nullopt;
        }
        const std::string type = v[0];
        if (type != kInt && type != kFloat && type != kText) {
            why = "the value of '" + key + "' has no known type";
            return std::nullopt;
        }
        entries[key] = Entry{key, type, v[1]};
    }
    return entries;
}

void StorageStore::load() {
    if (!storage_) return;
    if (!storage_->usable()) {
        say("prefs: the browser keeps no storage for this page (private browsing or refused); "
            "progress lasts until the page closes");
        storage_ = nullptr;
        return;
    }
    const auto text = storage_->read(key_);
    if (!text) return;
    std::string why;
    if (auto entries = decode(*text, why)) {
        entries_ = std::move(*entries);
        // Remembering the raw text lets refresh() skip the decoding while the storage still holds
        // the same.
        seen_ = *text;
        return;
    }
    keepAside(*text, why);
}

void StorageStore::keepAside(const std::string& damaged, const std::string& why) {
    // Takes the first free name, so earlier damaged values are kept: with .damaged-1 and
    // .damaged-2 taken, this one becomes .damaged-3. The damaged value also stays under key_ until
    // a commit writes over it.
    for (int n = 1; n <= 9999; ++n) {
        const std::string aside = key_ + ".damaged-" + std::to_string(n);
        if (storage_->read(aside)) continue;
        if (storage_->write(aside, damaged)) {
            say("prefs: the saved game '" + key_ + "' is damaged (" + why + "); kept aside as '" +
                aside + "', starting afresh");
            return;
        }
        break;
    }
    // Not even room to keep it aside: leave it where it is and save nothing over it.
    say("prefs: the saved game '" + key_ + "' is damaged (" + why +
        ") and could not be kept aside; it is left as it is and progress lasts until the page "
        "closes");
    storage_ = nullptr;
}

void StorageStore::refresh() const {
    // Another page of the game may have saved since: its changes are what there is. Inside a
    // transaction the reads see its own writes.
    if (!storage_ || depth_ > 0) return;
    const auto text = storage_->read(key_);
    if (!text || *text == seen_) return;
    std::string why;
    if (auto entries = decode(*text, why)) {
        entries_ = std::move(*entries);
        seen_ = *text;
    }
}

// The pointer leads into entries_, so use it before the next refresh or write. A key stored with
// another type counts as missing: after setInt, getFloat gives its default although hasKey is
// true.
const StorageStore::Entry* StorageStore::find(std::string_view key, std::string_view type) const {
    refresh();
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

bool StorageStore::hasKey(std::string_view key) const {
    refresh();
    return entries_.find(key) != entries_.end();
}

int StorageStore::getInt(std::string_view key, int defaultValue) const {
    const Entry* e = find(key, kInt);
    if (!e) return defaultValue;
    return number<int>(e->value).value_or(defaultValue);
}

float StorageStore::getFloat(std::string_view key, float defaultValue) const {
    const Entry* e = find(key, kFloat);
    if (!e) return defaultValue;
    return number<float>(e->value).value_or(defaultValue);
}

std::string StorageStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Entry* e = find(key, kText);
    return e ? e->value : std::string(defaultValue);
}

// Alone, a write becomes a transaction of its own and is committed at once; inside an open one it
// joins in and waits for the outermost commit. After a failure further writes are dropped, as all
// of them will be undone.
void StorageStore::put(std::string_view key, std::string type, std::string value) {
    writeTogether([&] {
        if (failure_) return;
        entries_[std::string(key)] = Entry{std::string(key), std::move(type), std::move(value)};
    });
}

void StorageStore::setInt(std::string_view key, int value) {
    put(key, std::string(kInt), std::to_string(value));
}

void StorageStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // Inside a transaction a NaN fails everything written together, and the first failure is
        // the one reported. Outside, just this write is dropped.
        if (depth_ > 0) {
            if (!failure_) failure_ = "'" + std::string(key) + "' is not a number (NaN)";
            return;
        }
        say("prefs: not saving '" + std::string(key) + "' because it is not a number (NaN)");
        return;
    }
    put(key, std::string(kFloat), floatText(value));
}

void StorageStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(kText), std::string(value));
}

bool StorageStore::writeTogether(const std::function<void()>& writes) {
    if (depth_ > 0) {
        ++depth_;
        // Lowers the depth even when `writes` throws; the exception then travels on to the
        // enclosing call.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        if (writes) writes();
        // Tells of the whole transaction so far, so a failure before this inner call also gives
        // false. True does not mean saved yet: the outermost call decides.
        return !failure_;
    }
    // Must come before the copy and while depth_ is 0, when refresh() still reads. Otherwise
    // before_ would lack another page's changes, and the commit would write over them.
    refresh();
    before_ = entries_;
    failure_.reset();
    depth_ = 1;
    try {
        if (writes) writes();
    } catch (...) {
        depth_ = 0;
        entries_ = before_;
        failure_.reset();
        throw;
    }
    depth_ = 0;
    return commit();
}

bool StorageStore::commit() {
    if (failure_) {
        say("prefs: nothing of these changes was saved: " + *failure_);
        entries_ = before_;
        failure_.reset();
        return false;
    }
    // Setting a value to what it already was costs no write. In memory the changes count as done.
    if (!storage_ || entries_ == before_) return true;
    std::string text = encode(entries_);
    if (!storage_->write(key_, text)) {
        // Full: what the storage holds stays; this game goes on from memory.
        say("prefs: the browser's storage is full; progress from now on is not saved");
        // Also stops refresh(), which would otherwise bring the older stored value back over the
        // newer progress in memory.
        storage_ = nullptr;
        return true;
    }
    // The store's own write must not look like another page's change at the next refresh.
    seen_ = std::move(text);
    return true;
}

int StorageStore::addInt(std::string_view key, int amount) {
    return addIntTogether(*this, key, amount);
}

bool StorageStore::spendInt(std::string_view key, int amount) {
    return spendIntTogether(*this, key, amount);
}

// Copies, in key order, which stay valid whatever is written later.
std::vector<StorageStore::Entry> StorageStore::list() const {
    refresh();
    std::vector<Entry> out;
    for (const auto& [key, e] : entries_)
        out.push_back(e);
    return out;
}

}  // namespace platform
