#include "platform/GameBoot.h"

#include <chrono>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace platform {

bool GameBoot::boot(Engine& engine, const BootOptions& options,
                    const RegisterBehaviours& registerAll, std::string& error) {
    registerAll(engine.registry());
    if (options.seeded) {
        engine.random().setSeed(options.seed);
    } else {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        engine.random().setSeed(static_cast<std::uint64_t>(now));
    }
    if (options.throwawayStore) {
        engine.setPrefs(PrefsStore::openInMemory());
    } else {
        const std::string prefsPath =
            options.prefsPath.empty() ? PrefsStore::defaultPath() : options.prefsPath;
        engine.setPrefs(PrefsStore::open(
            prefsPath, [&engine](const std::string& line) { engine.log().write(line); }));
    }
    host_ = std::make_unique<LoggingHost>(engine.log());
    engine.setHost(host_.get());

    library_ = SceneLibrary::open(options.assetsDir, error);
    if (!library_) return false;
    if (!readClips(engine, options.assetsDir, error)) return false;
    if (!library_->loadTexts(engine.texts(), error)) return false;
    for (const auto& step : engine.registry().bootSteps())
        step(engine);
    engine.setSceneSource(library_.get());
    if (!library_->loadSharedTemplates(engine, error)) return false;
    if (!library_->validateAll(engine, error)) return false;
    return hasEveryNeededScene(engine, error);
}

// A scene the game loads by name and the list lacks would leave the player stuck.
bool GameBoot::hasEveryNeededScene(Engine& engine, std::string& error) const {
    for (const std::string& name : engine.registry().neededScenes()) {
        if (library_->hasScene(name)) continue;
        error = "build.json: field \"scenes\": the game loads the scene \"" + name +
                "\" by name, and the list has no scene of that name";
        return false;
    }
    return true;
}

bool GameBoot::readClips(Engine& engine, const std::string& assetsDir, std::string& error) {
    const std::string& file = library_->soundCatalogue();
    if (file.empty()) return true;
    std::string text;
    if (!readTextFile(assetsDir + "/" + file, text)) {
        error = library_->unreadable("sounds", file);
        return false;
    }
    std::string problem;
    clips_ = ClipCatalogue::parse(text, problem);
    if (!clips_) {
        error = file + ": " + problem;
        return false;
    }
    std::unordered_map<std::string, float> lengths;
    for (const auto& name : clips_->names())
        lengths[name] = clips_->length(name);
    engine.sound().setClipLengths(std::move(lengths));
    return true;
}

bool GameBoot::loadFirstScene(Engine& engine, const std::string& sceneName, std::string& error) {
    const std::string name = sceneName.empty() ? library_->sceneAt(0).value_or("") : sceneName;
    if (!library_->hasScene(name)) {
        error = "Scene \"" + name + "\" is not in the build list";
        return false;
    }
    return engine.loadSceneNow(name, &error);
}

}  // namespace platform
