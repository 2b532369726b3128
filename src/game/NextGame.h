#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class Log;
class PrefsStore;
}  // namespace platform

namespace bunstack {

// What the menus hand to the next game through the store: the mode, and the picked level's
// settings. When the store cannot save them (a full disk), they are kept here for the rest of
// the run, so the game still plays what the player picked, and the player is told once that
// progress cannot be saved. The game reads them back through here, never past them.
class NextGame {
public:
    using Value = std::variant<int, std::string>;
    struct Setting {
        std::string key;
        Value value;
    };

    // Saves the settings together, in their order. If the store refuses them they are kept for
    // this run instead; false then. A later hand-over that saves a key takes it back.
    static bool handOver(platform::PrefsStore& store, platform::Log& log,
                         const std::vector<Setting>& settings);

    // The store's readers, with what was kept for this run in front of the store.
    static bool hasKey(const platform::PrefsStore& store, std::string_view key);
    static int getInt(const platform::PrefsStore& store, std::string_view key);
    static std::string getString(const platform::PrefsStore& store, std::string_view key);

private:
    static void keep(const platform::PrefsStore& store, const std::vector<Setting>& settings);
    static void release(const platform::PrefsStore& store, const std::vector<Setting>& settings);
    static const Value* kept(const platform::PrefsStore& store, std::string_view key);

    // Kept for one store only: the one the game runs on.
    inline static const platform::PrefsStore* keptFor_ = nullptr;
    inline static std::vector<Setting> kept_;
    inline static bool toldCannotSave_ = false;
};

}  // namespace bunstack
