#pragma once

#include <string>

#include "platform/KeyStorage.h"

namespace platform::web {

// The key storage the web build has. In a page, the page's store (`Module.store`): the saved
// game as the page read it before the game started, kept up to date with what the other windows
// save, each change decided in the browser's own transaction, so windows take turns. Under node
// (the headless game and the tests) a file per key beside the path given, written whole and
// renamed into place.
class BrowserStorage : public KeyStorage {
public:
    Access access() override;
    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view value) override;
    void change(std::string_view key, const Decide& decide, const Done& done) override;
};

}  // namespace platform::web
