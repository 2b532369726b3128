/*
 * Keeps texts under string keys through JavaScript helpers, which use node's files when there is
 * no window and the page's localStorage otherwise. Storage exceptions are caught in the helpers
 * and come back as 0, which the C++ methods turn into false or nullopt. A text read back crosses
 * over as a malloc'ed copy that read() must free.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform::web {

namespace {

// clang-format off
EM_JS(int, storageUsable, (), {
    if (typeof window === 'undefined') return 1;  // node: files
    try {
        // Merely reaching localStorage can throw, and a full one throws on setItem, so the test is
        // a real write and removal.
        const probe = '__bunstack_probe__';
        window.localStorage.setItem(probe, '1');
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns a malloc'ed text, or 0 when nothing is kept under the key.
EM_JS(char*, storageRead, (const char* keyPtr), {
    const key = UTF8ToString(keyPtr);
    let value = null;
    try {
        if (typeof window === 'undefined') {
            const fs = require('fs');
            if (fs.existsSync(key)) value = fs.readFileSync(key, 'utf8');
        } else {
            value = window.localStorage.getItem(key);
        }
    } catch (e) {
        // A failed read counts as a missing key. An empty text is not null: it comes back as a
        // one-byte buffer, and read() gives an empty string, not nullopt.
        value = null;
    }
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

EM_JS(int, storageWrite, (const char* keyPtr, const char* valuePtr, int length), {
    const key = UTF8ToString(keyPtr);
    const value = UTF8ToString(valuePtr, length);
    try {
        if (typeof window === 'undefined') {
            const fs = require('fs');
            // If this write throws, the file under the key is still the old one.
            fs.writeFileSync(key + '.tmp', value);
            fs.renameSync(key + '.tmp', key);
        } else {
            window.localStorage.setItem(key, value);
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool BrowserStorage::usable() {
    return storageUsable() != 0;
}

std::optional<std::string> BrowserStorage::read(std::string_view key) {
    char* text = storageRead(std::string(key).c_str());
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

bool BrowserStorage::write(std::string_view key, std::string_view value) {
    const std::string text(value);
    return storageWrite(std::string(key).c_str(), text.c_str(), static_cast<int>(text.size())) != 0;
}

}  // namespace platform::web
