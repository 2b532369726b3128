#pragma once

#include <string_view>

#include "platform/Saturating.h"

namespace platform {

// The two money changes a store makes inside one transaction of its own (`writeTogether`), so
// that the read, the check and the write see no other game's change in between. The file store's;
// the browser's key store keeps them as changes of their own, played when their turn comes.

// Adds `amount` (stopping at the ends of the int range); the value now held.
template <class Store>
int addIntTogether(Store& store, std::string_view key, int amount) {
    int now = 0;
    const bool saved = store.writeTogether([&] {
        now = saturatingAdd(store.getInt(key), amount);
        store.setInt(key, now);
    });
    return saved ? now : store.getInt(key);
}

// Takes `amount` only if what is held covers it; true when it was taken and saved.
template <class Store>
bool spendIntTogether(Store& store, std::string_view key, int amount) {
    if (amount < 0) return false;
    bool spent = false;
    const bool saved = store.writeTogether([&] {
        const int held = store.getInt(key);
        if (held < amount) return;
        store.setInt(key, held - amount);
        spent = true;
    });
    return spent && saved;
}

}  // namespace platform
