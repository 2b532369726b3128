#pragma once

#include <string>

#include "platform/KeyStorage.h"

namespace platform::web {

// The key storage the web build has: the browser's local storage in a page; under node (the
// headless game and the tests) a file per key beside the path given, written whole and renamed
// into place.
class BrowserStorage : public KeyStorage {
public:
    bool usable() override;
    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view value) override;
};

}  // namespace platform::web
