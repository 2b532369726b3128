/*
 * Prepares an engine for play in numbered parts, so a caller can take a turn of its own between
 * them, and then loads the first scene. begin() stores the inputs; next() runs the part that part_
 * stands at and moves on. The library opened in part 1 feeds the later parts: clips, texts, shared
 * templates, then one scene check per part. loadFirstScene() reads that library too, so it has to
 * follow a boot that succeeded. The engine is handed plain pointers to the library and the host
 * owned here, so this object must stay alive while the engine uses them.
 */
#include "platform/GameBoot.h"

#include <chrono>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace platform {

bool GameBoot::boot(Engine& engine, const BootOptions& options,
                    const RegisterBehaviours& registerAll, std::string& error) {
    begin(engine, options, registerAll);
    while (!booted()) {
        if (!next(error)) return false;
    }
    return true;
}

// Does no work yet. The options are copied because parts run by later next() calls still read
// them.
void GameBoot::begin(Engine& engine, const BootOptions& options, RegisterBehaviours registerAll) {
    engine_ = &engine;
    options_ = options;
    registerAll_ = std::move(registerAll);
    part_ = 0;
}

bool GameBoot::next(std::string& error) {
    if (booted()) return true;
    if (!runPart(error)) {
        // A failure ends the boot as well: booted() turns true and a further next() returns true
        // without doing anything, so the caller has to act on this one false.
        part_ = kBooted;
        return false;
    }
    return true;
}

// The parts in order; each checks the scenes one at a time, the slowest work of the boot.
bool GameBoot::runPart(std::string& error) {
    Engine& engine = *engine_;
    // Moved on before the work, so that the last part can overwrite it with kBooted.
    const int part = part_++;
    switch (part) {
        case 0:
            // Comes first because the boot steps of part 4 and the needed scenes of the last part
            // are read from this registry.
            registerAll_(engine.registry());
            openStore(engine);
            return true;
        case 1:
            library_ = SceneLibrary::open(options_.assetsDir, error);
            return library_ != nullptr;
        case 2:
            return readClips(engine, options_.assetsDir, error);
        case 3:
            return library_->loadTexts(engine.texts(), error);
        case 4:
            for (const auto& step : engine.registry().bootSteps())
                step(engine);
            engine.setSceneSource(library_.get());
            return library_->loadSharedTemplates(engine, error);
        default:
            break;
    }
    // Parts from 5 up stand for scene indexes. With three scenes, parts 5, 6 and 7 check scenes 0,
    // 1 and 2; part 8 gives index 3, past the list, and ends the boot. A fixed part added above
    // must move this 5 along.
    const auto scene = static_cast<std::size_t>(part - 5);
    if (scene < library_->scenes().size()) return library_->validate(engine, scene, error);
    part_ = kBooted;
    return hasEveryNeededScene(engine, error);
}

void GameBoot::openStore(Engine& engine) {
    if (options_.seeded) {
        engine.random().setSeed(options_.seed);
    } else {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        engine.random().setSeed(static_cast<std::uint64_t>(now));
    }
    engine.time().setToday(dayOf(options_));
    if (options_.throwawayStore) {
        engine.setPrefs(PrefsStore::openInMemory());
    } else {
        const std::string prefsPath =
            options_.prefsPath.empty() ? PrefsStore::defaultPath() : options_.prefsPath;
        engine.setPrefs(PrefsStore::open(
            prefsPath, [&engine](const std::string& line) { engine.log().write(line); }));
    }
    host_ = std::make_unique<LoggingHost>(engine.log());
    engine.setHost(host_.get());
}

CalendarDate GameBoot::dayOf(const BootOptions& options) {
    if (options.today) return *options.today;
    if (!options.todayFromClock) return CalendarDate{};
    constexpr long kSecondsADay = 24L * 60 * 60;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long seconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    // Before 1970 no clock of ours goes; floor division keeps a day whole either way.
    const long days = seconds / kSecondsADay - (seconds % kSecondsADay < 0 ? 1 : 0);
    // Second -1 divides to 0 with remainder -1, which gives day -1, while second 86400 gives day
    // 1.
    return CalendarDate::fromDays(days);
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
    // A game without a catalogue is no failure: the engine gets no clip lengths.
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
    // With no scene at index 0 the name stays empty and meets the same check as a given one.
    const std::string name = sceneName.empty() ? library_->sceneAt(0).value_or("") : sceneName;
    if (!library_->hasScene(name)) {
        error = "Scene \"" + name + "\" is not in the build list";
        return false;
    }
    return engine.loadSceneNow(name, &error);
}

}  // namespace platform
