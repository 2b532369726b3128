#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace platform::web {

namespace {

// clang-format off
// 0 usable, 1 refused, 2 full.
EM_JS(int, storageAccess, (), {
    if (typeof window === 'undefined') return 0;  // node: files
    return Module.store ? Module.store.access() : 1;
});

EM_JS(int, storageInPage, (), { return typeof window === 'undefined' ? 0 : 1; });

// Returns a malloc'ed text, or 0 when nothing is kept under the key.
EM_JS(char*, storageRead, (const char* keyPtr), {
    const key = UTF8ToString(keyPtr);
    let value = null;
    try {
        if (typeof window === 'undefined') {
            const fs = require('fs');
            if (fs.existsSync(key)) value = fs.readFileSync(key, 'utf8');
        } else if (Module.store) {
            value = Module.store.read(key);
        }
    } catch (e) {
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
            fs.writeFileSync(key + '.tmp', value);
            fs.renameSync(key + '.tmp', key);
            return 1;
        }
        return Module.store && Module.store.write(key, value) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The page decides change `id` in its turn through bunstack_store_decide and says how it went
// through bunstack_store_done.
EM_JS(void, storageChange, (const char* keyPtr, int id), {
    Module.store.change(UTF8ToString(keyPtr), id);
});
// clang-format on

struct Waiting {
    KeyStorage::Decide decide;
    KeyStorage::Done done;
};
std::map<int, Waiting>& waiting() {
    static std::map<int, Waiting> changes;
    return changes;
}
int g_nextChange = 1;

std::optional<std::string> textOf(const char* text) {
    if (!text) return std::nullopt;
    return std::string(text);
}

char* copied(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

KeyStorage::Access BrowserStorage::access() {
    switch (storageAccess()) {
        case 0:
            return Access::usable;
        case 2:
            return Access::full;
        default:
            return Access::refused;
    }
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

void BrowserStorage::change(std::string_view key, const Decide& decide, const Done& done) {
    if (!storageInPage()) {
        KeyStorage::change(key, decide, done);  // files: one game alone
        return;
    }
    const int id = g_nextChange++;
    waiting()[id] = {decide, done};
    storageChange(std::string(key).c_str(), id);
}

}  // namespace platform::web

using platform::KeyStorage;

extern "C" {

// Change `id`'s turn: what is stored now (0: nothing). Returns 0 to refuse, an empty text to keep
// what is stored, or the text to store; the page frees it.
EMSCRIPTEN_KEEPALIVE char* bunstack_store_decide(int id, const char* stored) {
    const auto it = platform::web::waiting().find(id);
    if (it == platform::web::waiting().end()) return nullptr;
    const KeyStorage::Verdict verdict = it->second.decide(platform::web::textOf(stored));
    if (verdict.refused) return nullptr;
    return platform::web::copied(verdict.store.value_or(""));
}

// outcome: 0 saved, 1 refused, 2 not kept (full); `stored` what the key holds now (0: nothing).
EMSCRIPTEN_KEEPALIVE void bunstack_store_done(int id, int outcome, const char* stored) {
    auto node = platform::web::waiting().extract(id);
    if (node.empty()) return;
    const KeyStorage::Outcome how = outcome == 0   ? KeyStorage::Outcome::saved
                                    : outcome == 1 ? KeyStorage::Outcome::refused
                                                   : KeyStorage::Outcome::full;
    node.mapped().done(how, platform::web::textOf(stored));
}

}  // extern "C"
