// The web build's store: the same interface as the SQLite one, standing on the browser's storage.
#include "platform/PrefsStore.h"

#include "platform/StorageStore.h"
#include "platform/web/BrowserStorage.h"

namespace platform {

// Member order matters: `store` works through the raw pointer taken from `storage`, so `storage`
// must be built first and, as members are destroyed in reverse, outlive it. `path` also tests the
// member, because `s` has been moved from by then. A null storage gives an empty path.
struct PrefsStore::Impl {
    Impl(std::unique_ptr<KeyStorage> s, const std::string& key, const Report& report)
        : storage(std::move(s)), store(storage.get(), key, report), path(storage ? key : "") {}
    std::unique_ptr<KeyStorage> storage;
    StorageStore store;
    std::string path;
    // Set by open() only; it tells a store that was to save but ended up in memory from one asked
    // for in memory.
    bool meantToSave = false;
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, const Report& report) {
    auto impl = std::make_unique<Impl>(std::make_unique<web::BrowserStorage>(), path, report);
    impl->meantToSave = true;
    // The store may already be in memory once constructed; an empty path then shows that nothing
    // is kept under the key.
    if (impl->store.inMemory()) impl->path.clear();
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(std::make_unique<Impl>(nullptr, "", nullptr)));
}

std::string PrefsStore::defaultPath() {
    // In a page this is the key in the browser's store; under node it is a file name relative to
    // the working directory.
    return "bunstack.prefs";
}

bool PrefsStore::hasKey(std::string_view key) const {
    return impl_->store.hasKey(key);
}
int PrefsStore::getInt(std::string_view key, int defaultValue) const {
    return impl_->store.getInt(key, defaultValue);
}
float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
    return impl_->store.getFloat(key, defaultValue);
}
std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    return impl_->store.getString(key, defaultValue);
}
void PrefsStore::setInt(std::string_view key, int value) {
    impl_->store.setInt(key, value);
}
void PrefsStore::setFloat(std::string_view key, float value) {
    impl_->store.setFloat(key, value);
}
void PrefsStore::setString(std::string_view key, std::string_view value) {
    impl_->store.setString(key, value);
}
bool PrefsStore::writeTogether(const std::function<void()>& writes) {
    return impl_->store.writeTogether(writes);
}
// Decided at once on what this page reads, then again on what is stored when its turn among the
// windows comes: refused then if another window changed what it was decided on, or spent the
// money first.
PendingChange PrefsStore::change(const Decide& decide) {
    // In a page the ending can come after this function has returned, so the callback holds its
    // own copy of `answer`. This relies on copies sharing one outcome: settling the callback's
    // copy must reach the one the caller holds.
    PendingChange answer;
    struct Refused {};
    try {
        impl_->store.writeTogether(
            [&] {
                // Throwing is how a refusal gets out of writeTogether from inside the writes. An
                // empty `decide` counts as a refusal. `decide` works on this same store, so its
                // reads and writes belong to the group.
                if (!decide || !decide(*this)) throw Refused{};
            },
            [answer](StorageStore::Ending ending) {
                switch (ending) {
                    case StorageStore::Ending::saved:
                        answer.settle(PendingChange::Outcome::made);
                        break;
                    case StorageStore::Ending::refused:
                        answer.settle(PendingChange::Outcome::refused);
                        break;
                    case StorageStore::Ending::failed:
                        answer.settle(PendingChange::Outcome::failed);
                        break;
                }
            });
    } catch (const Refused&) {
        // A refusal on the first try is an ordinary answer, so it ends here and the caller gets a
        // settled change.
        answer.settle(PendingChange::Outcome::refused);
    } catch (...) {
        // Anything else thrown, by `decide` for instance, goes on to the caller, who then gets the
        // exception and no PendingChange.
        answer.settle(PendingChange::Outcome::failed);
        throw;
    }
    return answer;
}

int PrefsStore::addInt(std::string_view key, int amount) {
    return impl_->store.addInt(key, amount);
}
bool PrefsStore::spendInt(std::string_view key, int amount) {
    return impl_->store.spendInt(key, amount);
}

std::vector<PrefsStore::Entry> PrefsStore::list() const {
    std::vector<Entry> out;
    for (const StorageStore::Entry& e : impl_->store.list())
        out.push_back({e.key, e.type, e.value});
    return out;
}

bool PrefsStore::inMemory() const {
    return impl_->store.inMemory();
}
bool PrefsStore::readOnly() const {
    return false;
}
// True only when open() was used and the store is in memory: after openInMemory() it stays false,
// although inMemory() is true. The store is asked on each call, so the answer follows its present
// state.
bool PrefsStore::notSaving() const {
    return impl_->meantToSave && impl_->store.inMemory();
}

const std::string& PrefsStore::path() const {
    return impl_->path;
}

}  // namespace platform
