// The shipped assets read into memory once; a fuzz input stands in for one of their files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ClipCatalogue.h"
#include "platform/Engine.h"
#include "platform/LoggingHost.h"
#include "platform/PrefsStore.h"
#include "platform/SceneLibrary.h"
#include "roster/GameBehaviours.h"

namespace fuzzing {

class MemoryAssets {
public:
    MemoryAssets() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(BUNSTACK_ASSETS_DIR)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative =
                entry.path().lexically_relative(BUNSTACK_ASSETS_DIR).generic_string();
            std::string text;
            if (entry.path().extension() == ".json") {
                platform::readTextFile(entry.path().string(), text);
            } else if (entry.path().extension() != ".svg") {
                continue;  // a picture is only looked for, never read: its name is enough
            }
            files_[relative] = text;
        }
        std::string error;
        if (const auto clips = platform::ClipCatalogue::parse(files_["sound/clips.json"], error)) {
            for (const auto& name : clips->names())
                clipLengths_[name] = clips->length(name);
        }
    }

    // Reads the assets with `file` (relative to the assets folder) holding `text` instead.
    platform::FileReader readerWith(const std::string& file, std::string_view text) const {
        return [this, file, text](const std::string& path, std::string& out) {
            const std::string relative = path.substr(kDir.size() + 1);
            if (relative == file) {
                out = std::string(text);
                return true;
            }
            const auto it = files_.find(relative);
            if (it == files_.end()) return false;
            out = it->second;
            return true;
        };
    }

    const std::unordered_map<std::string, float>& clipLengths() const { return clipLengths_; }

    static inline const std::string kDir = "assets";

private:
    std::map<std::string, std::string> files_;
    std::unordered_map<std::string, float> clipLengths_;
};

// An engine with every behaviour of the game, a store in memory and the shipped clips.
struct FuzzEngine {
    explicit FuzzEngine(const MemoryAssets& assets) : host(engine.log()) {
        bunstack::registerGameBehaviours(engine.registry());
        engine.setPrefs(platform::PrefsStore::openInMemory());
        engine.setHost(&host);
        engine.sound().setClipLengths(assets.clipLengths());
    }
    ~FuzzEngine() { engine.setHost(nullptr); }
    platform::Engine engine;
    platform::LoggingHost host;
};

// Boots the game with `file` replaced by the input. With `scene` given, that scene is then
// loaded and played for a few seconds of game time: its behaviours meet the data too.
inline void bootWith(const std::string& file, const std::uint8_t* data, std::size_t size,
                     const std::string& scene) {
    static const MemoryAssets assets;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzEngine fuzz(assets);
    platform::Engine& engine = fuzz.engine;
    std::string error;
    auto library =
        platform::SceneLibrary::open(MemoryAssets::kDir, error, assets.readerWith(file, text));
    if (!library) return;
    // Without the language tables every text key is refused, and so is every file with one.
    if (!library->loadTexts(engine.texts(), error)) return;
    engine.setSceneSource(library.get());
    if (!library->loadSharedTemplates(engine, error)) return;
    if (scene.empty()) {
        library->validateAll(engine, error);
        return;
    }
    if (!engine.loadSceneNow(scene, &error)) return;
    for (int frame = 0; frame < 60; ++frame)
        engine.step(0.1);
}

}  // namespace fuzzing
