#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/KeyStorage.h"

namespace testsupport {

// A stand-in for the browser's storage: it counts writes, can be full or missing altogether,
// and several stores (two pages of the game) can share one.
class MemoryStorage : public platform::KeyStorage {
public:
    bool usable() override { return !missing; }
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

    std::map<std::string, std::string> values;
    bool missing = false;
    bool full = false;
    int writes = 0;
};

}  // namespace testsupport
