#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/KeyStorage.h"

namespace testsupport {

// A stand-in for the browser's storage: it counts writes, can be full or missing altogether,
// and several stores (two pages of the game) can share one. With `later`, changes wait for
// takeTurns(), as the browser's windows wait for theirs.
class MemoryStorage : public platform::KeyStorage {
public:
    Access access() override {
        if (missing) return Access::refused;
        return full ? Access::full : Access::usable;
    }
    std::optional<std::string> read(std::string_view key) override {
        const auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool write(std::string_view key, std::string_view value) override {
        if (full) return false;
        ++writes;
        values[std::string(key)] = std::string(value);
        return true;
    }
    void change(std::string_view key, const Decide& decide, const Done& done) override {
        if (!later) {
            KeyStorage::change(key, decide, done);
            return;
        }
        turns.push_back([this, key = std::string(key), decide, done] {
            KeyStorage::change(key, decide, done);
        });
    }
    // Decides every change waiting, in the order asked.
    void takeTurns() {
        while (!turns.empty()) {
            auto turn = std::move(turns.front());
            turns.pop_front();
            turn();
        }
    }

    std::map<std::string, std::string> values;
    bool missing = false;
    bool full = false;
    bool later = false;
    int writes = 0;
    std::deque<std::function<void()>> turns;
};

}  // namespace testsupport
