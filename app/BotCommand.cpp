/*
 * Plays the game with a bot: the arguments become one set of options, a session is prepared on a
 * store, and the bot drives the engine as its input source until it is done or the frames run out.
 * The headless and the windowed path take the same fixed steps; the window only adds pacing. The
 * bot and the snapshot of the store must be made after prepare() and before the first scene loads,
 * and the recording is written once play is over. Exit code 2 means the run could not be carried
 * out, 1 that the bot fell short, 0 that it did well.
 */
#include "BotCommand.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "ArgReader.h"
#include "FreshStore.h"
#include "bot/BotInput.h"
#include "game/IntroSwitch.h"
#include "platform/AssetsFolder.h"
#include "platform/Engine.h"
#include "platform/GameTime.h"
#include "platform/GameVersion.h"
#include "platform/RunFile.h"
#include "platform/RunSetup.h"

#ifdef BUNSTACK_HAS_DESKTOP
#include "platform/FramePacer.h"
#include "platform/SteadyClock.h"
#include "platform/desktop/DesktopSession.h"
#endif

namespace bunstack {

const char* const kBotUsage =
    "usage: bunstack bot [--level N | --freeplay] [--window] [--seed N] [--frames N] [--dt "
    "SECONDS]\n"
    "                    [--record FILE] [--sample SECONDS] [--prefs PATH] [--assets DIR] [--log "
    "FILE]\n"
    "                    [--intro]\n";

namespace {

// The error text for --level spells this number out, so the two change together.
constexpr int kLevels = 24;
// Enough for the longest level with the screens around it; freeplay plays 5 minutes.
constexpr long kCareerFrameLimit = 20000;
// 5 minutes are 300 seconds, so 15000 frames fit a step of 0.02; with another --dt the count stays
// and the game time changes.
constexpr long kFreeplayFrames = 15000;

// Level 0 stands for freeplay; --level cannot give it, as its range starts at 1.
struct BotOptions {
    platform::HeadlessOptions run;
    bool intro = false;  // start card and guide, as the window has them
    int level = 1;
    bool window = false;
    // Keeps a given --frames from being replaced by the default at the end of parseBotArgs.
    bool framesGiven = false;
    std::string recordFile;
    double sampleSeconds = 0.0;  // 0: no samples
};

std::optional<BotOptions> parseBotArgs(const std::vector<std::string>& args, std::string& error) {
    BotOptions o;
    o.run.boot.assetsDir = platform::AssetsFolder::find(BUNSTACK_ASSETS_DIR);
    // Set with or without --seed: recording() writes boot.seed down, so the game has to be played
    // on that seed.
    o.run.boot.seeded = true;
    bool freeplay = false;
    bool levelGiven = false;
    for (ArgReader reader(args, error); reader.more();) {
        const std::string& a = reader.flag();
        // Has to follow flag(), which marks the argument that once(), value() and their error
        // texts refer to.
        if (!reader.once()) return std::nullopt;
        bool ok = true;
        if (a == "--intro") {
            o.intro = true;
        } else if (a == "--freeplay") {
            o.level = 0;
            freeplay = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--level") {
            // number() parses straight into the option, so a refused 25 is left in o.level; the
            // whole result is dropped below when ok is false.
            ok = reader.number(o.level, 1, kLevels, "a level from 1 to 24");
            levelGiven = true;
        } else if (a == "--seed") {
            // The limits span all of uint64_t, so the range check refuses nothing here; what fails
            // is text that parseNumber cannot read whole.
            ok = reader.number(o.run.boot.seed, std::uint64_t{0}, UINT64_MAX,
                               "a whole number from 0");
        } else if (a == "--frames") {
            ok = reader.number(o.run.frames, 1L, 100000000L, "a whole number of frames from 1");
            o.framesGiven = true;
        } else if (a == "--sample") {
            ok = reader.number(o.sampleSeconds, 1.0, 1e9, "seconds of game time from 1");
        } else if (a == "--dt") {
            ok = reader.number(o.run.step, 1e-4, platform::GameTime::kMaxStep,
                               "seconds above 0 and at most 0.1");
        } else if (a == "--record" || a == "--prefs" || a == "--assets" || a == "--log") {
            // The recording and the log are written by the run, so a folder or a path in a missing
            // folder is refused now and not after a long game. The other two only need a value.
            const auto v = a == "--record" || a == "--log" ? reader.outputFile() : reader.value();
            ok = v.has_value();
            if (ok && a == "--record") o.recordFile = *v;
            if (ok && a == "--prefs") o.run.boot.prefsPath = *v;
            if (ok && a == "--assets") o.run.boot.assetsDir = *v;
            if (ok && a == "--log") o.run.logFile = *v;
        } else {
            error = "unknown bot argument '" + a + "'";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Waits for the end of the loop because the flags come in either order, and whichever is last
    // has set o.level.
    if (freeplay && levelGiven) {
        error = "--freeplay and --level cannot go together: freeplay has no level";
        return std::nullopt;
    }
    // The default depends on the level, which is final only here: 15000 frames for level 0, 20000
    // for a career level.
    if (!o.framesGiven) o.run.frames = o.level == 0 ? kFreeplayFrames : kCareerFrameLimit;
    return o;
}

// Resident memory of this process in KiB, 0 where the system does not tell.
long residentKiB() {
    // The first two numbers in statm are the total and the resident size, both in pages; the total
    // is read only to get past it.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // With pages of 4096 bytes the factor is 4, so 2500 resident pages give 10000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One line of how big the running game is, for a long game that must stay flat.
void sample(platform::Engine& engine, std::ostream& out) {
    out << "bot: sample time=" << static_cast<long>(engine.time().timeExact())
        << " objects=" << engine.liveObjects().size()
        << " sequences=" << engine.runningSequenceCount() << " residentKiB=" << residentKiB()
        << "\n";
}

// Fixed steps as fast as the machine goes, until the bot is done or the frames run out.
void playHeadless(platform::Engine& engine, const bot::BotInput& bot, const BotOptions& o,
                  std::ostream& out) {
    // Turns seconds into frames: --sample 10 at a step of 0.02 gives a line every 500 frames. 0
    // means no samples.
    const long every =
        o.sampleSeconds > 0.0 ? std::max(1L, static_cast<long>(o.sampleSeconds / o.run.step)) : 0;
    // The bot is asked before each step, so the step in which it finishes is the last one and
    // still gets its sample if one is due.
    for (long frame = 1; frame <= o.run.frames && !bot.player().done(); ++frame) {
        engine.step(o.run.step);
        // `every` is tested first, since a modulo by 0 is undefined.
        if (every && frame % every == 0) sample(engine, out);
    }
}

#ifdef BUNSTACK_HAS_DESKTOP
// The same fixed steps, shown in the window at the game's pace, so it can be watched.
bool playInWindow(platform::Engine& engine, platform::RunSetup& run, const bot::BotInput& bot,
                  const BotOptions& o, std::ostream& err) {
    platform::desktop::SessionSettings settings;
    settings.assetsDir = o.run.boot.assetsDir;
    // The clips come from the boot held by `run`, so prepare() must have succeeded before this is
    // called.
    settings.clips = run.boot().clips();
    // The bot is the input source, so the window's own input is left off.
    settings.windowInput = false;
    std::string error;
    auto session = platform::desktop::DesktopSession::open(engine, settings, error);
    if (!session) {
        err << "bunstack: " << error << "\n";
        return false;
    }
    session->pumpEvents();
    // Comes after the window is open: if that fails, no scene has been loaded.
    if (!run.loadFirstScene(engine, o.run, err)) return false;
    platform::FrameLoop loop(engine, *session);
    platform::SteadyClock clock;
    platform::FramePacer pacer(clock);
    pacer.setDisplay(session->window().vsync(), session->window().refreshRate());
    // The same two limits as in playHeadless. A frame that returns false also ends the play, but
    // not as a failure: the caller still writes the recording and the result line.
    while (loop.frames() < o.run.frames && !bot.player().done()) {
        if (!loop.runFrame(o.run.step)) break;
        pacer.waitForFrameEnd(engine.time().targetFrameRate(), loop.shownLast());
    }
    return true;
}
#endif

// The bot's moves as a run: from the first scene, on the store as it was, with its seed.
platform::RunFile recording(const bot::BotInput& bot, const BotOptions& o,
                            std::vector<platform::RunFile::StoreEntry> store) {
    platform::RunFile run;
    // This is the store from before the first scene; the one in the engine has been played on by
    // now, and a replay must start where the bot did.
    run.store = std::move(store);
    run.version = platform::kGameVersion;
    run.seed = o.run.boot.seed;
    run.intro = o.intro;
    // The length is where the bot ended, not --frames, which is only a limit.
    run.frames = bot.player().result().endFrame;
    run.input = bot.script();
    return run;
}

// Declared ahead for runBotCommand; the unnamed namespace further down is the same one, so this is
// the function defined there.
int playTheBot(const BotOptions& opts, const platform::GameBoot::RegisterBehaviours& registerAll,
               std::ostream& out, std::ostream& err);

}  // namespace

// Bad arguments end here with 2 and the usage; otherwise the options get a store and playTheBot's
// exit code is passed on.
int runBotCommand(const std::vector<std::string>& args,
                  const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                  std::ostream& err) {
    std::string error;
    const auto o = parseBotArgs(args, error);
    if (!o) {
        err << "bunstack: " << error << "\n" << kBotUsage;
        return 2;
    }
    // Stands in this function so that its files are removed only after playTheBot has returned and
    // its engine is gone.
    FreshStore fresh;  // without --prefs the bot plays on a fresh store of its own
    BotOptions options = *o;
    IntroSwitch::on = options.intro;
    if (options.run.boot.prefsPath.empty()) options.run.boot.prefsPath = fresh.path();
    return playTheBot(options, registerAll, out, err);
}

namespace {

int playTheBot(const BotOptions& opts, const platform::GameBoot::RegisterBehaviours& registerAll,
               std::ostream& out, std::ostream& err) {
    const BotOptions* o = &opts;
    platform::Engine engine;
    platform::RunSetup run;
    // A stream that was never opened drops what is written to it.
    std::ofstream quiet;  // without --log the game's log is not shown: the result line is
    if (!run.prepare(engine, o->run, registerAll, o->run.logFile.empty() ? quiet : out, err)) {
        return 2;
    }
    bot::BotInput bot(engine, o->level, !o->recordFile.empty());
    // Must come before the first scene loads, or the snapshot could hold what the game has saved
    // while playing.
    const auto startStore = platform::RunFile::snapshot(engine.prefs());
    engine.setInputSource(&bot);
    if (o->window) {
#ifdef BUNSTACK_HAS_DESKTOP
        if (!playInWindow(engine, run, bot, *o, err)) return 2;
#else
        err << "bunstack: this build has no window; run the bot without --window\n";
        return 2;
#endif
    } else {
        if (!run.loadFirstScene(engine, o->run, err)) return 2;
        playHeadless(engine, bot, *o, out);
    }
    if (!o->recordFile.empty()) {
        std::ofstream file(o->recordFile, std::ios::trunc);
        file << recording(bot, *o, startStore).text();
        // A file that did not open leaves the stream failed through the write, so this one test
        // catches that too.
        if (!file) {
            err << "bunstack: cannot write the recording " << o->recordFile << "\n";
            return 2;
        }
    }
    const bot::BotResult& result = bot.player().result();
    // Printed before finish(), so the result is there even when finishing fails and the exit code
    // is 2.
    out << "bot: " << result.line() << "\n";
    if (!result.problem.empty()) err << "bunstack: the bot stopped: " << result.problem << "\n";
    if (!run.finish(engine, o->run, err)) return 2;
    // A problem outranks a win: the exit code is 1 even if `won` is set.
    if (!result.problem.empty()) return 1;
    // Freeplay has no level to win, so reaching the game is what counts.
    if (o->level == 0) return result.reachedGame ? 0 : 1;
    return result.won ? 0 : 1;
}

}  // namespace

}  // namespace bunstack
