/*
 * Writes a batch of settings to the store as one group, holds the batch in static memory if the
 * store refuses it, and looks in that memory before the store on every read. A later successful
 * hand-over drops the held entries for its keys, so reads of those keys go to the store again.
 */
#include "game/NextGame.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace bunstack {

namespace {

constexpr const char kCannotSave[] =
    "Progress cannot be saved: the store refused the next game's settings; the game plays what "
    "was picked and keeps it only until it closes";

void write(platform::PrefsStore& store, const NextGame::Setting& setting) {
    if (const int* number = std::get_if<int>(&setting.value)) {
        store.setInt(setting.key, *number);
    } else {
        store.setString(setting.key, std::get<std::string>(setting.value));
    }
}

}  // namespace

bool NextGame::handOver(platform::PrefsStore& store, platform::Log& log,
                        const std::vector<Setting>& settings) {
    const bool saved = store.writeTogether([&] {
        for (const Setting& setting : settings)
            write(store, setting);
    });
    if (saved) {
        release(store, settings);
        return true;
    }
    // Must run before the flag test: when the store differs from the one held for, it clears the
    // flag, so the message is logged for the new store too.
    keep(store, settings);
    if (!toldCannotSave_) {
        toldCannotSave_ = true;
        log.write(kCannotSave);
    }
    return false;
}

void NextGame::keep(const platform::PrefsStore& store, const std::vector<Setting>& settings) {
    if (keptFor_ != &store) {
        keptFor_ = &store;
        kept_.clear();
        toldCannotSave_ = false;
    }
    // Older entries go first because the lookup returns the first match: with CAREER held under a
    // key and FREEPLAY refused next, the insert alone would leave CAREER winning.
    release(store, settings);
    kept_.insert(kept_.end(), settings.begin(), settings.end());
}

void NextGame::release(const platform::PrefsStore& store, const std::vector<Setting>& settings) {
    if (keptFor_ != &store) return;
    std::erase_if(kept_, [&](const Setting& k) {
        return std::any_of(settings.begin(), settings.end(),
                           [&](const Setting& s) { return s.key == k.key; });
    });
}

// The pointer leads into the kept list, so it holds only until the next hand-over changes that
// list; null sends the caller on to the store.
const NextGame::Value* NextGame::kept(const platform::PrefsStore& store, std::string_view key) {
    if (keptFor_ != &store) return nullptr;
    for (const Setting& setting : kept_) {
        if (setting.key == key) return &setting.value;
    }
    return nullptr;
}

bool NextGame::hasKey(const platform::PrefsStore& store, std::string_view key) {
    return kept(store, key) || store.hasKey(key);
}

// A kept key of another type reads as the default, as the store's own keys do.
int NextGame::getInt(const platform::PrefsStore& store, std::string_view key) {
    if (const Value* value = kept(store, key)) {
        const int* number = std::get_if<int>(value);
        return number ? *number : 0;
    }
    return store.getInt(key);
}

std::string NextGame::getString(const platform::PrefsStore& store, std::string_view key) {
    if (const Value* value = kept(store, key)) {
        const std::string* text = std::get_if<std::string>(value);
        return text ? *text : std::string();
    }
    return store.getString(key);
}

}  // namespace bunstack
