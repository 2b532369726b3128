/*
 * Verifies, replays or links a recorded run. Its text comes from a file or a link and is parsed;
 * to be played, it must also be from this version of the game. replayOptions then turns it into a
 * session with the run's seed, scene and input on a fresh store, which verify steps through
 * without a window and replay hands to the desktop runner. The intro switch is set from the run
 * before either starts, so that the game opens as it did when recorded. Linking plays nothing.
 */
#include "RunCommand.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "ArgReader.h"
#include "FreshStore.h"
#include "RunLink.h"
#include "bot/RunWatch.h"
#include "game/IntroSwitch.h"
#include "platform/Engine.h"
#include "platform/GameVersion.h"
#include "platform/RunFile.h"
#include "platform/RunSetup.h"
#include "platform/SceneLibrary.h"

#ifdef BUNSTACK_HAS_DESKTOP
#include "platform/desktop/DesktopRunner.h"
#endif

namespace bunstack {

const char* const kRunUsage =
    "usage: bunstack verify FILE|LINK [--assets DIR]\n"
    "       bunstack replay FILE|LINK [--speed 1|2|4] [--assets DIR]\n"
    "       bunstack link FILE [--site URL]\n";

namespace {

// However long a run says it is, a replay stops here (an hour of game time).
constexpr long kMostFrames = 180000;

// Shared by the three commands; parseRunArgs takes --speed only for replay and --site only for
// link, so elsewhere those two keep their defaults.
struct RunArgs {
    std::string source;  // a file or a link
    std::string assetsDir = BUNSTACK_ASSETS_DIR;
    std::string site = run_link::kSite;
    int speed = 1;
};

std::optional<RunArgs> parseRunArgs(const std::string& command,
                                    const std::vector<std::string>& args, std::string& error) {
    RunArgs o;
    for (ArgReader reader(args, error); reader.more();) {
        const std::string& a = reader.flag();
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // prefix. An argument without it is the run, which may stand before or after the flags.
        if (a.rfind("--", 0) != 0) {
            if (!o.source.empty()) {
                error = command + " takes one run, not '" + o.source + "' and '" + a + "'";
                return std::nullopt;
            }
            o.source = a;
            continue;
        }
        // Comes after the run has been dealt with, so naming the same file twice gets the message
        // about one run and not "is given twice".
        if (!reader.once()) return std::nullopt;
        if (a == "--speed" && command == "replay") {
            // number() knows only a range, and 3 lies within 1 to 4, so it is turned away here by
            // hand.
            if (!reader.number(o.speed, 1, 4, "1, 2 or 4") || o.speed == 3) {
                if (o.speed == 3) error = "--speed needs 1, 2 or 4, got '3'";
                return std::nullopt;
            }
            continue;
        }
        const bool site = a == "--site" && command == "link";
        // A flag that belongs to another command also ends here: `verify --speed 2` is an unknown
        // verify argument.
        if (a != "--assets" && !site) {
            error = "unknown " + command + " argument '" + a + "'";
            return std::nullopt;
        }
        const auto v = reader.value();
        if (!v) return std::nullopt;
        if (v->rfind("--", 0) == 0) {
            error = a + " needs a value, not the flag '" + *v + "'";
            return std::nullopt;
        }
        (site ? o.site : o.assetsDir) = *v;
    }
    if (o.source.empty()) {
        error = command + " needs a run: a file or a link";
        return std::nullopt;
    }
    return o;
}

// The run's text from a file or a link, or one line of what was wrong.
std::optional<std::string> readRunText(const std::string& source, std::string& error) {
    // Links are told apart first, so the checks for a folder and for the size below are only for
    // files.
    if (run_link::isLink(source)) return run_link::read(source, error);
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        error = "the run " + source + " is a folder, not a file";
        return std::nullopt;
    }
    // On failure file_size returns the largest possible number, which would look too big. With
    // `!ec` a file that is not there goes on to the read below and gets that message instead.
    if (std::filesystem::file_size(source, ec) > platform::RunFile::kMostBytes && !ec) {
        error = "the run " + source + " is too big to be a game's";
        return std::nullopt;
    }
    std::string text;
    if (!platform::readTextFile(source, text)) {
        error = "cannot read the run " + source;
        return std::nullopt;
    }
    return text;
}

// Adds the check of the version to the parsing. The link command does without it, so a run from
// another version can still be linked but not played here.
std::optional<platform::RunFile> readRun(const std::string& source, std::string& error) {
    const auto text = readRunText(source, error);
    if (!text) return std::nullopt;
    auto run = platform::RunFile::parse(*text, error);
    if (!run) return std::nullopt;
    if (run->version != platform::kGameVersion) {
        error = "this run is from another version of the game (" + run->version + "; this is " +
                platform::kGameVersion + "): it would play a different game";
        return std::nullopt;
    }
    return run;
}

// The run's start as options: its seed, its first scene, its input, its store on a fresh one.
platform::HeadlessOptions replayOptions(const platform::RunFile& run, const RunArgs& a,
                                        const std::string& freshStore) {
    platform::HeadlessOptions o;
    o.boot.assetsDir = a.assetsDir;
    o.boot.prefsPath = freshStore;
    o.boot.seed = run.seed;
    o.boot.seeded = true;
    o.scene = run.scene;
    o.inputText = run.input;
    o.inputLabel = "run";
    o.inputStartsAfter = run.clockFrames;
    // Holds the run by reference, so the run has to outlive the options; runRunCommand keeps it
    // until verify or replay has returned.
    o.beforeFirstScene = [&run](platform::Engine& engine) { run.startIn(engine); };
    return o;
}

// Returns 0 once the run has been played, whatever the result line says; 2 means it could not
// start.
int verify(const platform::RunFile& run, const RunArgs& a,
           const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
           std::ostream& err) {
    FreshStore fresh;
    const platform::HeadlessOptions o = replayOptions(run, a, fresh.path());
    platform::Engine engine;
    platform::RunSetup setup;
    std::ofstream quiet;  // the game's log is not shown: the result line is
    if (!setup.prepare(engine, o, registerAll, quiet, err)) return 2;
    if (!setup.loadFirstScene(engine, o, err)) return 2;
    // Made before the first step, so that frame 1 is seen as well.
    bot::RunWatch watch(engine);
    const platform::ScriptedInput& script = *setup.script();
    for (long frame = 1; frame <= kMostFrames; ++frame) {
        engine.step(o.step);
        watch.see(frame);
        // Asks whether the script is finished as of the next frame, and whether the stated length
        // is reached: with 500 frames and a script that ends at 480, the loop goes on to 500.
        const bool played = script.finished(engine.time().frameCount() + 1) && frame >= run.frames;
        // A run with 0 frames states no length, so it stops when the watch says the game has
        // ended, or at kMostFrames.
        if (played && (run.frames > 0 || watch.ended())) break;
    }
    out << "verify: " << watch.line() << "\n";
    return 0;
}

int replay(const platform::RunFile& run, const RunArgs& a,
           const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& err) {
#ifdef BUNSTACK_HAS_DESKTOP
    // Has to live until runDesktop returns, as its files are removed when it goes.
    FreshStore fresh;
    platform::HeadlessOptions o = replayOptions(run, a, fresh.path());
    o.watchSpeed = a.speed;
    return platform::desktop::runDesktop(o, "", false, registerAll, err);
#else
    (void)run;
    (void)a;
    (void)registerAll;
    err << "bunstack: this build has no window; check the run with verify\n";
    return 2;
#endif
}

}  // namespace

// runRunCommand takes any word other than link and verify for a replay, so a new word here needs a
// branch there.
bool isRunCommand(const std::string& word) {
    return word == "verify" || word == "replay" || word == "link";
}

int runRunCommand(const std::string& command, const std::vector<std::string>& args,
                  const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                  std::ostream& err) {
    std::string error;
    const auto a = parseRunArgs(command, args, error);
    if (!a) {
        err << "bunstack: " << error << "\n" << kRunUsage;
        return 2;
    }
    if (command == "link") {
        const auto text = readRunText(a->source, error);
        // Parsed only to refuse text that is not a run; the link is made from the text as it was
        // read. If either step fails, `error` is printed below.
        if (text && platform::RunFile::parse(*text, error)) {
            out << run_link::make(*text, a->site) << "\n";
            return 0;
        }
        err << "bunstack: " << error << "\n";
        return 2;
    }
    const auto run = readRun(a->source, error);
    if (!run) {
        err << "bunstack: " << error << "\n";
        return 2;
    }
    IntroSwitch::on = run->intro;
    if (command == "verify") return verify(*run, *a, registerAll, out, err);
    return replay(*run, *a, registerAll, err);
}

}  // namespace bunstack
