/*
 * Keeps a saved game as typed text values under one storage key that other pages may write too.
 * Reads come from entries_, which is the last stored game with this page's waiting batches played
 * on top. A write changes entries_ at once and is also recorded as an operation; when the group
 * ends, its operations go to the storage as one batch and are played again on whatever is stored
 * by then. If they no longer fit, the batch is refused and the reads are rebuilt. With no storage,
 * entries_ alone holds the game.
 */
#include "platform/StorageStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Saturating.h"

namespace platform {

namespace {

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kText = "text";
constexpr int kFormat = 1;

// The shortest text that reads back as the same float, so 0.1f is kept as 0.1 and nothing is lost
// on the way.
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
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

// A whole number within the int range, a float the store could have written, or any text.
bool readsAsItsType(const StorageStore::Entry& e) {
    // Text such as 2147483648 is out of range for a 32-bit int and 5x leaves a letter over; both
    // are refused.
    if (e.type == kInt) return number<int>(e.value).has_value();
    if (e.type == kFloat) {
        const auto value = number<float>(e.value);
        return value && !std::isnan(*value);
    }
    return e.type == kText;
}

// Money and counts: absent, or of another type, count as 0.
int intOf(const StorageStore::Entries& entries, std::string_view key) {
    const auto it = entries.find(key);
    if (it == entries.end() || it->second.type != kInt) return 0;
    return number<int>(it->second.value).value_or(0);
}

StorageStore::Entry intEntry(std::string_view key, int value) {
    return {std::string(key), std::string(kInt), std::to_string(value)};
}

std::string quotedList(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys)
        out += (out.empty() ? "'" : ", '") + key + "'";
    return out;
}

}  // namespace

// self_ is what the storage's callbacks watch: it dies with the store, and a callback that comes
// later finds it gone instead of using a dead pointer.
StorageStore::StorageStore(KeyStorage* storage, std::string key, Report report)
    : storage_(storage),
      key_(std::move(key)),
      report_(std::move(report)),
      self_(std::make_shared<StorageStore*>(this)) {
    load();
}

void StorageStore::say(const std::string& line) const {
    if (report_) report_(line);
}

// Five coins become {"entries":{"coins":["int","5"]},"format":1}. The JSON object sorts its keys,
// so equal games give equal text, which decide relies on to skip a needless write.
std::string StorageStore::encode(const Entries& entries) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, e] : entries)
        values[key] = nlohmann::json::array({e.type, e.value});
    return nlohmann::json{{"format", kFormat}, {"entries", values}}.dump();
}

// Gives nothing only when the text as a whole cannot be read. A single bad value is left out, and
// its key is noted in `damaged` if the caller asked.
std::optional<StorageStore::Entries> StorageStore::decode(std::string_view text, std::string& why,
                                                          std::vector<std::string>* damaged) {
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
        const bool shaped = v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string();
        Entry e{key, shaped ? v[0].get<std::string>() : "", shaped ? v[1].get<std::string>() : ""};
        if (!shaped || !readsAsItsType(e)) {
            if (damaged) damaged->push_back(key);
            continue;
        }
        entries[key] = std::move(e);
    }
    return entries;
}

void StorageStore::load() {
    if (!storage_) return;
    const KeyStorage::Access access = storage_->access();
    if (access == KeyStorage::Access::refused) {
        goInMemory(
            "prefs: the browser keeps no storage for this page (private browsing or refused); "
            "progress lasts until the page closes");
        return;
    }
    const bool full = access == KeyStorage::Access::full;
    const std::string saved = "prefs: the saved game '" + key_ + "'";
    if (const auto text = storage_->read(key_)) {
        std::string why;
        std::vector<std::string> damaged;
        const auto entries = decode(*text, why, &damaged);
        const std::string what =
            entries ? " holds damaged values (" + quotedList(damaged) +
                          ": not a value of their type); they read as nothing, the rest is kept"
                    : " is damaged (" + why + ")";
        if (!entries || !damaged.empty()) {
            // A full storage is not even tried for the copy. Without one the damaged text must not
            // be overwritten, so the store stops writing.
            if (full || !keepAside(*text)) {
                goInMemory(saved + what +
                           "; it could not be kept aside, so it is left as it is and progress "
                           "lasts until the page closes");
                // Set after goInMemory, which has already cleared storage_, so no later refresh
                // replaces these.
                if (entries) entries_ = stored_ = *entries;
                return;
            }
            say(saved + what + "; kept aside as '" + asideKey() + "'" +
                (entries ? "" : ", starting afresh"));
        }
        if (entries) {
            stored_ = *entries;
            entries_ = stored_;
            seen_ = *text;
        } else {
            // Remembered so that takeStored and decide treat this very text as an empty game,
            // which lets the first change write over it.
            setAside_ = *text;
            seen_ = *text;
        }
    }
    if (full) {
        goInMemory(
            "prefs: the browser's storage is full: the saved game is read, but changes cannot be "
            "saved and last until the page closes");
    }
}

// One copy aside, the newest: a damaged game left in its place is not copied again and again.
bool StorageStore::keepAside(const std::string& text) {
    if (storage_->read(asideKey()) == text) return true;
    return storage_->write(asideKey(), text);
}

// What waits for its turn is kept in memory, as made.
void StorageStore::goInMemory(const std::string& line) {
    say(line);
    storage_ = nullptr;
    // Moved out first, since an ended callback may start another write on this store.
    std::deque<Batch> waiting = std::move(pending_);
    pending_.clear();
    for (const Batch& batch : waiting)
        if (batch.ended) batch.ended(Ending::saved);
}

// Text that cannot be decoded changes nothing: stored_ and seen_ stay, and the page goes on with
// the last game it could read. No text at all means an empty game.
bool StorageStore::takeStored(const std::optional<std::string>& text) const {
    if (text == seen_) return true;
    Entries entries;
    if (text && text != setAside_) {
        std::string why;
        auto decoded = decode(*text, why);
        if (!decoded) return false;
        entries = std::move(*decoded);
    }
    stored_ = std::move(entries);
    seen_ = text;
    return true;
}

// What this page reads: the stored game with its own changes still waiting on top.
void StorageStore::rebuild() const {
    entries_ = stored_;
    for (const Batch& batch : pending_) {
        // Played on a copy because play may stop halfway; a batch that no longer fits then leaves
        // no trace in the reads.
        Entries changed = entries_;
        if (play(changed, batch.ops)) entries_ = std::move(changed);
    }
}

void StorageStore::refresh() const {
    // Another page of the game may have saved since: its changes are what there is. Inside a
    // transaction the reads see its own writes.
    if (!storage_ || depth_ > 0) return;
    const auto text = storage_->read(key_);
    if (text == seen_) return;
    if (takeStored(text)) rebuild();
}

// A value read inside a transaction is one the change is decided on: when its turn comes it must
// still be so, or the change is refused.
void StorageStore::expect(std::string_view key) const {
    // Only the first read of a key counts, and none after the group wrote it, since that read
    // would show the group's own value.
    if (depth_ == 0 || touched_.contains(key)) return;
    touched_.emplace(key);
    const auto it = entries_.find(key);
    Op op{Op::Kind::expect, std::string(key), std::nullopt, 0};
    // A key that is absent is expected to stay absent.
    if (it != entries_.end()) op.entry = it->second;
    ops_.push_back(std::move(op));
}

void StorageStore::record(Op op) {
    touched_.insert(op.key);
    ops_.push_back(std::move(op));
}

// The expectation covers the whole entry, so it is noted even when the type differs and the caller
// gets null. The pointer leads into entries_, so use it before the next read or write.
const StorageStore::Entry* StorageStore::find(std::string_view key, std::string_view type) const {
    refresh();
    expect(key);
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

bool StorageStore::hasKey(std::string_view key) const {
    refresh();
    expect(key);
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

void StorageStore::put(std::string_view key, std::string type, std::string value) {
    writeTogether([&] {
        if (failure_) return;
        Entry e{std::string(key), std::move(type), std::move(value)};
        entries_[e.key] = e;
        // The key is copied before e is moved from, because a braced list is evaluated left to
        // right.
        record({Op::Kind::put, e.key, std::move(e), 0});
    });
}

void StorageStore::setInt(std::string_view key, int value) {
    put(key, std::string(kInt), std::to_string(value));
}

void StorageStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // Inside a group a NaN spoils the lot and commit reports it; alone, just this write is
        // dropped.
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
        // Joins the outer one, which commits or rolls back the lot.
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        if (writes) writes();
        return !failure_;
    }
    // Heard at once, or later when the lot waits for its turn (it reads as made meanwhile).
    const auto ending = std::make_shared<std::optional<Ending>>();
    begin(writes, [ending](Ending e) { *ending = e; });
    // No ending yet means the batch is still waiting and counts as success, so true does not
    // promise that the change has been stored.
    return !*ending || **ending == Ending::saved;
}

void StorageStore::writeTogether(const std::function<void()>& writes, const Ended& ended) {
    if (depth_ > 0) {
        // Joining would leave this caller without an ending of its own, so both this change and
        // the outer group fail.
        if (!failure_) failure_ = "a change of its own was asked for inside a grouped write";
        if (ended) ended(Ending::failed);
        return;
    }
    begin(writes, ended);
}

void StorageStore::begin(const std::function<void()>& writes, const Ended& ended) {
    // Must come before depth_ is raised, as refresh does nothing inside a group.
    refresh();
    before_ = entries_;
    ops_.clear();
    touched_.clear();
    failure_.reset();
    depth_ = 1;
    try {
        if (writes) writes();
    } catch (...) {
        depth_ = 0;
        entries_ = before_;
        ops_.clear();
        touched_.clear();
        failure_.reset();
        throw;
    }
    depth_ = 0;
    touched_.clear();
    commit(ended);
}

void StorageStore::commit(const Ended& ended) {
    const auto end = [&ended](Ending e) {
        if (ended) ended(e);
    };
    // Taken out of the member so that an ended callback can begin another group.
    std::vector<Op> ops = std::move(ops_);
    ops_.clear();
    if (failure_) {
        say("prefs: nothing of these changes was saved: " + *failure_);
        entries_ = before_;
        failure_.reset();
        end(Ending::failed);
        return;
    }
    const bool changes = std::any_of(ops.begin(), ops.end(),
                                     [](const Op& op) { return op.kind != Op::Kind::expect; });
    // In memory the change is already in entries_, and a group that only read has nothing to
    // store.
    if (!storage_ || !changes) {
        end(Ending::saved);
        return;
    }
    const std::uint64_t id = nextBatch_++;
    // Queued before the storage is asked, because both callbacks look the batch up by its id.
    pending_.push_back({id, std::move(ops), ended});
    const std::weak_ptr<StorageStore*> self = self_;
    storage_->change(
        key_,
        [self, id](const std::optional<std::string>& stored) {
            const auto store = self.lock();
            return store ? (*store)->decide(id, stored) : KeyStorage::Verdict{true, std::nullopt};
        },
        [self, id](KeyStorage::Outcome outcome, const std::optional<std::string>& stored) {
            if (const auto store = self.lock()) (*store)->decided(id, outcome, stored);
        });
}

// Plays the batch on the text the storage holds at its turn, not on entries_. Say this page showed
// 100 coins and added 10 while another saved 150: the result is 160. The first field of the
// verdict refuses the change, and no text means nothing is to be written.
KeyStorage::Verdict StorageStore::decide(std::uint64_t id,
                                         const std::optional<std::string>& stored) const {
    const auto batch =
        std::find_if(pending_.begin(), pending_.end(), [id](const Batch& b) { return b.id == id; });
    if (batch == pending_.end()) return {true, std::nullopt};
    Entries entries;
    if (stored && stored != setAside_) {
        std::string why;
        auto decoded = decode(*stored, why);
        if (!decoded) return {true, std::nullopt};
        entries = std::move(*decoded);
    }
    if (!play(entries, batch->ops)) return {true, std::nullopt};
    std::string text = encode(entries);
    if (stored && text == *stored) return {false, std::nullopt};
    return {false, std::move(text)};
}

void StorageStore::decided(std::uint64_t id, KeyStorage::Outcome outcome,
                           const std::optional<std::string>& stored) {
    const auto batch =
        std::find_if(pending_.begin(), pending_.end(), [id](const Batch& b) { return b.id == id; });
    if (batch == pending_.end()) return;
    if (outcome == KeyStorage::Outcome::full) {
        // What the storage holds stays; this game goes on from memory, its changes kept there.
        goInMemory("prefs: the browser's storage is full; progress from now on is not saved");
        return;
    }
    // Kept past the erase and called last, since it may start another write and needs the reads
    // rebuilt by then.
    const Ended ended = std::move(batch->ended);
    pending_.erase(batch);
    if (outcome == KeyStorage::Outcome::refused) {
        ++refused_;
        say("prefs: nothing of a change was saved: another window of the game changed first what "
            "it was decided on");
    }
    takeStored(stored);
    // An open group's writes live only in entries_ and ops_, so a rebuild now would wipe them from
    // its reads.
    if (depth_ == 0) rebuild();
    if (ended) ended(outcome == KeyStorage::Outcome::refused ? Ending::refused : Ending::saved);
}

// Changes `entries` in place and may stop halfway, so on false the caller must throw the result
// away.
bool StorageStore::play(Entries& entries, const std::vector<Op>& ops) {
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Kind::put:
                entries[op.key] = *op.entry;
                break;
            case Op::Kind::add:
                entries[op.key] =
                    intEntry(op.key, saturatingAdd(intOf(entries, op.key), op.amount));
                break;
            case Op::Kind::spend: {
                const int held = intOf(entries, op.key);
                // Checked again here: with 30 left when the turn comes, a spend of 50 refuses the
                // whole batch.
                if (held < op.amount) return false;
                entries[op.key] = intEntry(op.key, held - op.amount);
                break;
            }
            case Op::Kind::expect: {
                const auto it = entries.find(op.key);
                const std::optional<Entry> now =
                    it == entries.end() ? std::nullopt : std::optional<Entry>(it->second);
                // Absent matches only absent, so a key that has since appeared or gone refuses the
                // batch too.
                if (now != op.entry) return false;
                break;
            }
        }
    }
    return true;
}

int StorageStore::addInt(std::string_view key, int amount) {
    writeTogether([&] {
        if (failure_) return;
        entries_[std::string(key)] = intEntry(key, saturatingAdd(intOf(entries_, key), amount));
        // Records the amount and not the sum, so additions made by two pages both count.
        record({Op::Kind::add, std::string(key), std::nullopt, amount});
    });
    return intOf(entries_, key);
}

bool StorageStore::spendInt(std::string_view key, int amount) {
    // A negative amount would add to the count.
    if (amount < 0) return false;
    bool spent = false;
    const bool saved = writeTogether([&] {
        if (failure_) return;
        const int held = intOf(entries_, key);
        // Too little held is no failure of the group: an outer one goes on, and a lone one ends as
        // saved with nothing written. That is why spent is tracked apart.
        if (held < amount) return;
        entries_[std::string(key)] = intEntry(key, held - amount);
        record({Op::Kind::spend, std::string(key), std::nullopt, amount});
        spent = true;
    });
    return spent && saved;
}

std::vector<StorageStore::Entry> StorageStore::list() const {
    // Unlike the other reads this notes no expectation, so a group is not refused over what it saw
    // in the list.
    refresh();
    std::vector<Entry> out;
    for (const auto& [key, e] : entries_)
        out.push_back(e);
    return out;
}

}  // namespace platform
