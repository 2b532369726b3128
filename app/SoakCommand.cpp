/*
 * Plays the game headless with seeded random input and counts the times it stops responding. The
 * arguments become options, the engine is prepared and given its input, and the first scene is
 * loaded; then each step is followed by a check for a still screen or a clock held by nothing. A
 * stuck screen is reported and left, so one run can find several. The exit code is 0 with no
 * soft-locks, 1 with some, and 2 when the arguments, the setup or the finish fail.
 */
#include "SoakCommand.h"

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "ArgReader.h"
#include "FreshStore.h"
#include "bot/ScreenWatch.h"
#include "bot/SoakInput.h"
#include "game/IntroSwitch.h"
#include "game/MainGameController.h"
#include "menus/PauseManager.h"
#include "platform/AssetsFolder.h"
#include "platform/Engine.h"
#include "platform/GameTime.h"
#include "platform/RunSetup.h"
#include "platform/SceneDump.h"

namespace bunstack {

namespace {

const char* const kSoakUsage =
    "usage: bunstack soak [--events N] [--seed S] [--dt SECONDS] [--progress N] [--prefs PATH]\n"
    "                     [--assets DIR] [--log FILE] [--dump FILE] [--intro]\n";

struct SoakOptions {
    // Boot settings, step length and log file, handed on whole to RunSetup.
    platform::HeadlessOptions run;
    bool intro = false;  // start card and guide, as the window has them
    long events = 1000;
    long progressEvery = 0;  // 0: no progress lines
    std::string dumpStuck;   // where the first stuck screen is dumped, if anywhere
};

// Starts from the defaults and lets each flag overwrite its own; the first bad argument ends the
// parsing with nullopt.
std::optional<SoakOptions> parseSoakArgs(const std::vector<std::string>& args, std::string& error) {
    SoakOptions o;
    o.run.boot.assetsDir = platform::AssetsFolder::find(BUNSTACK_ASSETS_DIR);
    o.run.boot.seeded = true;
    for (ArgReader reader(args, error); reader.more();) {
        const std::string& a = reader.flag();
        if (!reader.once()) return std::nullopt;
        bool ok = true;
        if (a == "--intro") {
            o.intro = true;
        } else if (a == "--events") {
            ok = reader.number(o.events, 1L, 1000000000L, "a whole number of events from 1");
        } else if (a == "--seed") {
            ok = reader.number(o.run.boot.seed, std::uint64_t{0}, UINT64_MAX,
                               "a whole number from 0");
        } else if (a == "--progress") {
            ok = reader.number(o.progressEvery, 1L, 1000000000L, "a whole number of events from 1");
        } else if (a == "--dt") {
            // The limit comes from kMaxStep but the message spells it out, so the two have to be
            // changed together.
            ok = reader.number(o.run.step, 1e-4, platform::GameTime::kMaxStep,
                               "seconds above 0 and at most 0.1");
        } else if (a == "--prefs" || a == "--assets" || a == "--log" || a == "--dump") {
            // The log and the dump are files to be written, so they are read as output files. The
            // value is stored only when there is one, since an empty optional must not be
            // dereferenced.
            const auto v = a == "--dump" || a == "--log" ? reader.outputFile() : reader.value();
            ok = v.has_value();
            if (ok && a == "--prefs") o.run.boot.prefsPath = *v;
            if (ok && a == "--assets") o.run.boot.assetsDir = *v;
            if (ok && a == "--log") o.run.logFile = *v;
            if (ok && a == "--dump") o.dumpStuck = *v;
        } else {
            error = "unknown soak argument '" + a + "'";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return o;
}

// Only the pause panel and the start card stop the game's time. A clock that stands with
// neither of them up is a game the player can never get going again: it is not waited out as a
// still screen is, a second is enough.
constexpr double kFrozenSeconds = 1.0;

// Only a time scale of exactly 0 counts as standing; a slowed clock still moves.
bool clockHeldByNothing(platform::Engine& engine) {
    return engine.time().timeScale() == 0.0f && !PauseManager::isPaused &&
           !MainGameController::waitsForStart;
}

int soak(const SoakOptions& o, const platform::GameBoot::RegisterBehaviours& registerAll,
         std::ostream& out, std::ostream& err) {
    platform::Engine engine;
    platform::RunSetup run;
    // A stream with no file open drops whatever is written to it.
    std::ofstream quiet;  // the game's log only with --log
    if (!run.prepare(engine, o.run, registerAll, o.run.logFile.empty() ? quiet : out, err)) {
        return 2;
    }
    // The same seed drives the boot and the input, so repeating a run takes the same seed and the
    // same options.
    bot::SoakInput input(engine, o.run.boot.seed, o.events);
    engine.setInputSource(&input);
    if (!run.loadFirstScene(engine, o.run, err)) return 2;
    bot::ScreenWatch watch(engine);
    std::map<std::string, long> framesOn;
    long softLocks = 0;
    double frozenFor = 0.0;  // seconds the clock has stood with nothing holding it
    // Counted from 1 and raised after each step, so once the loop ends it is one past the last
    // frame played; the summary takes 1 off.
    long frame = 1;
    long nextProgress = o.progressEvery;
    for (; !input.finished(frame); ++frame) {
        engine.step(o.run.step);
        ++framesOn[engine.activeSceneName()];
        // Summed from the step length because the game's own time does not advance while its scale
        // is 0. At a step of 0.05 it takes about 20 such frames in a row to count as frozen; one
        // frame with the clock running or rightly held starts it again from 0.
        frozenFor = clockHeldByNothing(engine) ? frozenFor + o.run.step : 0.0;
        const bool frozen = frozenFor >= kFrozenSeconds;
        if (watch.stuck() || frozen) {
            ++softLocks;
            out << "soak: soft-lock on " << engine.activeSceneName() << " at frame " << frame
                << " after event " << input.eventsDone() << ": "
                << (frozen ? "the game's time stood still with no pause panel or start card up"
                           : "nothing on the screen changed for " +
                                 std::to_string(static_cast<int>(bot::ScreenWatch::kStuckSeconds)) +
                                 " s of input")
                << " (time scale " << engine.time().timeScale() << ")\n";
            // Only the first stuck screen is dumped; a later one would overwrite the file.
            if (softLocks == 1 && !o.dumpStuck.empty()) {
                std::ofstream(o.dumpStuck, std::ios::trunc) << platform::dumpScene(engine).dump(2);
            }
            // Both detectors start over, or the same standstill would be reported again on the
            // next frame. A screen that stays stuck is counted again after another full wait.
            input.leaveTheStuckScreen();
            watch.reset();
            frozenFor = 0.0;
        }
        // With --progress 100 the first line comes at 100 events or just past it, and the next is
        // due at 200. endl flushes, so the lines show up during a long run.
        if (nextProgress && input.eventsDone() >= nextProgress) {
            out << "soak: " << input.eventsDone() << " events, frame " << frame << std::endl;
            nextProgress += o.progressEvery;
        }
    }
    out << "soak: " << input.eventsDone() << " events in " << frame - 1 << " frames ("
        << static_cast<long>(engine.time().timeExact()) << " s of game time), seed "
        << o.run.boot.seed << "\n";
    out << "soak: events:";
    for (const auto& [kind, n] : input.kinds())
        out << " " << kind << " " << n << ";";
    out << "\nsoak: frames on each screen:";
    for (const auto& [scene, n] : framesOn)
        out << " " << scene << " " << n << ";";
    out << "\nsoak: " << softLocks << " soft-locks\n";
    // A failed finish gives 2 even when soft-locks were found; they have been printed by then.
    if (!run.finish(engine, o.run, err)) return 2;
    return softLocks == 0 ? 0 : 1;
}

}  // namespace

int runSoakCommand(const std::vector<std::string>& args,
                   const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                   std::ostream& err) {
    std::string error;
    auto o = parseSoakArgs(args, error);
    if (!o) {
        err << "bunstack: " << error << "\n" << kSoakUsage;
        return 2;
    }
    // Declared here so that it outlives the soak, which may run on its path.
    FreshStore fresh;  // never the player's progress unless asked for
    if (o->run.boot.prefsPath.empty()) o->run.boot.prefsPath = fresh.path();
    // Set on both outcomes and before the boot, so the switch's earlier value does not matter.
    IntroSwitch::on = o->intro;
    return soak(*o, registerAll, out, err);
}

}  // namespace bunstack
