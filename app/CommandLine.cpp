/*
 * Turns the program's arguments into one Command, or into nothing and one line of error. A single
 * loop walks the arguments: in prefs mode it picks out --prefs and gathers the rest for the prefs
 * command, otherwise each argument must be a known flag, given once, that fills its own fields.
 * What depends on several flags or on the final mode is checked after the loop. showsIntro then
 * answers from the finished Command.
 */
#include "CommandLine.h"

#include <set>
#include <sstream>

#include "ArgReader.h"
#include "ParseNumber.h"
#include "platform/AssetsFolder.h"
#include "platform/GameTime.h"

namespace bunstack {

const char* const kUsage =
    "usage: bunstack [--scene NAME] [--seed N] [--prefs PATH] [--assets DIR] [--intro]\n"
    "                [--size WxH] [--date YYYY-MM-DD]\n"
    "       bunstack --headless [--scene NAME] [--frames N] [--dt SECONDS] [--seed N]\n"
    "                [--input FILE] [--prefs PATH] [--assets DIR] [--log FILE] [--dump FILE]\n"
    "                [--intro] [--panels] [--size WxH]\n"
    "       bunstack --screenshot FILE [--frames N] [--scene NAME] [--input FILE] [--seed N]\n"
    "                [--intro] [--panels] [--size WxH]\n"
    "       bunstack prefs [--prefs PATH] [--] list | get KEY | set KEY int|float|text VALUE\n"
    "       bunstack bot [--level N | --freeplay] [--window] [--seed N] [--record FILE] ...\n"
    "       bunstack soak [--events N] [--seed S] ...\n"
    "       bunstack verify FILE|LINK | replay FILE|LINK | link FILE [--site URL]\n";

namespace {

// "1600x720": a screen of that many pixels across and up.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first 'x'; a second one ends up in the height's text, so "16x16x16" fails
    // there as not a number.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long wide = 0, high = 0;
    if (!parseNumber(text.substr(0, x), wide) || !parseNumber(text.substr(x + 1), high))
        return false;
    // These limits also make sure that the casts to int below lose nothing.
    constexpr long kMin = 16, kMax = 16384;
    if (wide < kMin || high < kMin || wide > kMax || high > kMax) return false;
    // Written only once both numbers have passed, so a refused size leaves w and h as they were.
    w = static_cast<int>(wide);
    h = static_cast<int>(high);
    return true;
}

// A stream prints 0.1 as "0.1", where std::to_string would give "0.100000".
std::string limitText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

std::optional<Command> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Command cmd;
    cmd.run.boot.assetsDir = platform::AssetsFolder::find(BUNSTACK_ASSETS_DIR);
    std::size_t i = 0;
    // Counts only as the first word: after `--headless`, say, "prefs" is an unknown argument.
    if (!args.empty() && args[0] == "prefs") {
        cmd.mode = Command::Mode::Prefs;
        i = 1;
    }
    // An empty value names nothing: an empty --prefs would mean the player's own store.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        // The loop stands on the flag at `i`, so the value is the argument after it, and a flag at
        // the very end has none.
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        if (args[i + 1].empty()) {
            error = flag + " needs a value, got an empty one";
            return std::nullopt;
        }
        if (looksLikeAFlag(args[i + 1])) {
            error = flag + " needs a value, got the flag '" + args[i + 1] + "'";
            return std::nullopt;
        }
        // Moves `i` onto the value, so that the loop's own ++i goes on to the next flag and the
        // value is not read as one.
        return args[++i];
    };
    std::set<std::string> seen;  // a flag given twice: which one would count?
    auto once = [&](const std::string& flag) {
        // insert() tells whether the flag was new, so one call both checks and remembers it. The
        // check of modes after the loop reads the same set.
        if (seen.insert(flag).second) return true;
        error = flag + " is given twice";
        return false;
    };
    bool optionsEnded = false;  // after "--", keys and values may look like options
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // In this mode the flags further down are not looked at: a word such as --seed is passed
        // on as it stands, and the prefs command has to refuse it.
        if (cmd.mode == Command::Mode::Prefs) {
            if (optionsEnded) {
                // Tested first, so that even --prefs is plain text by now: `prefs -- set --prefs
                // text x` sets a key named "--prefs".
                cmd.prefsArgs.push_back(a);
            } else if (a == "--") {
                // The first "--" is dropped; another one after it is kept as an argument.
                optionsEnded = true;
            } else if (a == "--prefs") {
                if (!once(a)) return std::nullopt;
                auto v = value(a);
                if (!v) return std::nullopt;
                cmd.run.boot.prefsPath = *v;
            } else {
                cmd.prefsArgs.push_back(a);
            }
            continue;
        }
        if (!once(a)) return std::nullopt;
        // Does not end the parsing, so a wrong argument after --help is still an error.
        if (a == "--help" || a == "-h") {
            cmd.mode = Command::Mode::Help;
        } else if (a == "--intro") {
            cmd.intro = true;
        } else if (a == "--panels") {
            cmd.run.panels = true;
        } else if (a == "--headless") {
            cmd.mode = Command::Mode::Headless;
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v) return std::nullopt;
            cmd.mode = Command::Mode::Screenshot;
            cmd.screenshotFile = *v;
        } else if (a == "--scene" || a == "--input" || a == "--prefs" || a == "--assets" ||
                   a == "--log" || a == "--dump") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (a == "--scene") cmd.run.scene = *v;
            if (a == "--input") cmd.run.inputFile = *v;
            if (a == "--prefs") cmd.run.boot.prefsPath = *v;
            if (a == "--assets") cmd.run.boot.assetsDir = *v;
            if (a == "--log") cmd.run.logFile = *v;
            if (a == "--dump") cmd.run.dumpFile = *v;
        } else if (a == "--frames") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // 0 frames are accepted here, while the bot's --frames starts at 1.
            if (!parseNumber(*v, cmd.run.frames) || cmd.run.frames < 0) {
                error = "--frames needs a whole number of frames, got '" + *v + "'";
                return std::nullopt;
            }
            // Kept beside the number, which alone does not show whether it was given or is the
            // default.
            cmd.framesGiven = true;
        } else if (a == "--dt") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // The engine clamps longer steps, so a bigger --dt would quietly run slower.
            constexpr double kMax = platform::GameTime::kMaxStep;
            // parseNumber has already refused "nan" and "inf", so what is left to catch is 0, a
            // negative step or one that is too long.
            if (!parseNumber(*v, cmd.run.step) || !(cmd.run.step > 0.0) || cmd.run.step > kMax) {
                error = "--dt needs seconds above 0 and at most " + limitText(kMax) +
                        " (the engine's longest step), got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (!parseSize(*v, cmd.run.screenWidth, cmd.run.screenHeight)) {
                error =
                    "--size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (!parseNumber(*v, cmd.run.boot.seed)) {
                error = "--seed needs a whole number from 0, got '" + *v + "'";
                return std::nullopt;
            }
            // Set only when --seed is given, unlike in the bot command, where each run is seeded.
            cmd.run.boot.seeded = true;
        } else if (a == "--date") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // Stored first and tested after; an empty result ends the parsing, so no Command is
            // returned with a date that could not be read.
            cmd.run.boot.today = platform::CalendarDate::parse(*v);
            if (!cmd.run.boot.today) {
                error = "--date needs a day as YYYY-MM-DD from 1970-01-01, got '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // `mode` holds only the later of the two flags, so the question goes to `seen`, which has
    // both.
    if (seen.count("--headless") && seen.count("--screenshot")) {
        error = "--screenshot and --headless cannot go together: a screenshot needs the window";
        return std::nullopt;
    }
    // Tells of a dump path that can never be written before anything runs. Without --dump the path
    // is empty and no problem counts.
    if (const auto problem = outputFileProblem("--dump", cmd.run.dumpFile);
        !cmd.run.dumpFile.empty() && !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    // A player's window keeps the clock's day; a headless run or a screenshot, a fixed one.
    cmd.run.boot.todayFromClock = cmd.mode == Command::Mode::Window;
    // runPrefsCommand reads its first argument without a test, so an empty list must not get that
    // far.
    if (cmd.mode == Command::Mode::Prefs && cmd.prefsArgs.empty()) {
        error = "prefs needs list, get KEY or set KEY TYPE VALUE";
        return std::nullopt;
    }
    return cmd;
}

// Needs the finished Command: while the arguments are being read, a later flag may still change
// the mode or add an input file.
bool showsIntro(const Command& cmd) {
    if (cmd.intro) return true;
    return cmd.mode == Command::Mode::Window && cmd.run.inputFile.empty();
}

}  // namespace bunstack
