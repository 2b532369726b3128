#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A place that keeps texts by key, one whole value per write, as a browser's storage does.
class KeyStorage {
public:
    virtual ~KeyStorage() = default;
    // False when there is no storage at all (private browsing, refused by the browser).
    virtual bool usable() = 0;
    // Nothing when the key holds nothing.
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // False when the value was not kept (the storage is full); the old value then stays.
    virtual bool write(std::string_view key, std::string_view value) = 0;
};

}  // namespace platform
