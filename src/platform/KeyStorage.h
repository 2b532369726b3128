#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A place that keeps texts by key, one whole value per write, as a browser's storage does.
class KeyStorage {
public:
    virtual ~KeyStorage() = default;

    enum class Access {
        usable,
        refused,  // no storage at all (private browsing, refused by the browser)
        full,     // what it holds reads, but nothing more can be kept
    };
    virtual Access access() = 0;
    // Nothing when the key holds nothing.
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // False when the value was not kept (the storage is full); the old value then stays.
    virtual bool write(std::string_view key, std::string_view value) = 0;

    // What a change makes of the value stored under its key: refused, or the text to store
    // instead (nothing: it stays as it is).
    struct Verdict {
        bool refused = false;
        std::optional<std::string> store;
    };
    enum class Outcome { saved, refused, full };
    using Decide = std::function<Verdict(const std::optional<std::string>& stored)>;
    // How it went, and the value stored under the key now.
    using Done = std::function<void(Outcome, const std::optional<std::string>& stored)>;

    // Changes the value under `key` as it is stored at that moment, with no other page's change
    // in between: `decide` sees what is stored and says what to store. `done` may be called
    // before change() returns (one page alone, files) or a frame or a few later (the browser's
    // windows take turns); changes are decided in the order they were asked for.
    virtual void change(std::string_view key, const Decide& decide, const Done& done) {
        const auto stored = read(key);
        const Verdict verdict = decide(stored);
        if (verdict.refused) {
            done(Outcome::refused, stored);
        } else if (!verdict.store) {
            done(Outcome::saved, stored);
        } else if (!write(key, *verdict.store)) {
            done(Outcome::full, stored);
        } else {
            done(Outcome::saved, verdict.store);
        }
    }
};

}  // namespace platform
