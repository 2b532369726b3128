/*
 * Gets an engine ready for a run and closes the run afterwards. startPreparing() sets the work up
 * and prepareNext() does one step of it per call: the log first, then the boot steps, then the
 * input script; prepare() runs them all in one go. loadFirstScene() and showPanels() are separate
 * calls, and finish() checks the log and writes the scene dump. Failures are written to err and
 * come back as false. The script and the panel host are owned here, while the engine is handed
 * plain pointers to them.
 */
#include "platform/RunSetup.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/BehaviourRegistry.h"
#include "platform/Engine.h"
#include "platform/SceneDump.h"

namespace platform {

namespace {

// The result is false in every case, so a caller can report and give up in one expression, as in
// "ok || fail(err, error)".
bool fail(std::ostream& err, const std::string& line) {
    err << "bunstack: " << line << "\n";
    return false;
}

// Far beyond any script played or recorded here (the bot records a two-hour game in 0.3 MB, in
// lines of at most 30 characters); a device such as /dev/zero or a huge file is refused at the
// first byte past them, never read whole.
constexpr std::size_t kLongestScript = std::size_t{16} << 20;
constexpr std::size_t kLongestLine = 4096;

// Empty, or why the script at `path` is not read.
std::string readInputScript(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the input script " + path;
    std::array<char, 65536> chunk{};
    // Carried over from chunk to chunk, so a line that crosses a 65536-byte edge is still measured
    // whole. A line of 4096 characters passes; the 4097th is refused.
    std::size_t lineLength = 0;
    long line = 1;
    // The last read usually comes up short and fails, but gcount() still tells how many bytes it
    // got. Without that test the file's tail would be lost.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                ++line;
                lineLength = 0;
            } else if (++lineLength > kLongestLine) {
                return path + " line " + std::to_string(line) + ": longer than " +
                       std::to_string(kLongestLine) + " characters";
            }
        }
        // Checked before the append, so the text does not grow past the limit.
        if (text.size() + got > kLongestScript) {
            return "the input script " + path + " is larger than " +
                   std::to_string(kLongestScript >> 20) + " MB";
        }
        text.append(chunk.data(), got);
    }
    // The loop ends on end of file and on a read error alike; bad() tells them apart.
    if (in.bad()) return "cannot read the input script " + path;
    return {};
}

}  // namespace

RunSetup::RunSetup() = default;
// The engine is told to forget the host before the host is destroyed. panelEngine_ is set only
// once showPanels() has succeeded, and that engine must still be alive here.
RunSetup::~RunSetup() {
    if (!panelEngine_) return;
    panelEngine_->setHost(nullptr);
    panelHost_.reset();  // hands the input back
}

bool RunSetup::prepare(Engine& engine, const HeadlessOptions& options,
                       const GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                       std::ostream& err) {
    startPreparing(engine, options, registerAll, out, err);
    while (!prepared()) {
        if (!prepareNext()) return false;
    }
    return true;
}

void RunSetup::startPreparing(Engine& engine, const HeadlessOptions& options,
                              GameBoot::RegisterBehaviours registerAll, std::ostream& out,
                              std::ostream& err) {
    preparing_ = std::make_unique<Preparing>(Preparing{engine, options, err});
    // Only the address is kept, so out must live as long as lines are logged to it. openLog() puts
    // the log file in its place when one is named.
    logOut_ = &out;
    boot_.begin(engine, options.boot, std::move(registerAll));
}

// Does one step per call, and returns true with nothing done when no preparation is under way. A
// failure ends the preparation too, so a caller must stop at the first false: the next call would
// return true.
bool RunSetup::prepareNext() {
    if (!preparing_) return true;
    Preparing& p = *preparing_;
    bool ok = true;
    if (!p.logOpen) {
        p.logOpen = true;
        ok = openLog(p.engine, p.options, p.err);
    } else if (!boot_.booted()) {
        std::string error;
        ok = boot_.next(error) || fail(p.err, error);
    } else {
        ok = readScript(p.engine, p.options, p.err);
        // p refers to the object destroyed here and must not be used after this.
        preparing_.reset();
    }
    if (!ok) preparing_.reset();
    return ok;
}

bool RunSetup::openLog(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    if (!options.logFile.empty()) {
        logFile_.open(options.logFile, std::ios::trunc);
        if (!logFile_) return fail(err, "cannot write the log file " + options.logFile);
        logOut_ = &logFile_;
    }
    // The lambda copies this pointer, so it keeps writing to the same stream wherever logOut_
    // points later.
    std::ostream* sink = logOut_;
    engine.log().addSink([sink](const std::string& line) { *sink << line << '\n'; });
    engine.log().setKeepLimit(10000);
    engine.camera().setScreenSize(options.screenWidth, options.screenHeight);
    return true;
}

bool RunSetup::readScript(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    std::string error;
    // Text given directly wins over inputFile, which is then not looked at; inputStartsAfter
    // applies to such text alone.
    if (options.inputText) {
        script_ = ScriptedInput::parse(*options.inputText, options.inputLabel, engine, error);
        if (!script_) return fail(err, error);
        script_->startAfter(options.inputStartsAfter);
        engine.setInputSource(script_.get());
        return true;
    }
    if (options.inputFile.empty()) return true;
    // With an error code is_directory() does not throw on a failed lookup. A path that does not
    // exist gives false here and is reported by readInputScript().
    std::error_code ec;
    if (std::filesystem::is_directory(options.inputFile, ec)) {
        return fail(err, "the input script " + options.inputFile + " is a folder, not a file");
    }
    std::string text;
    if (const std::string problem = readInputScript(options.inputFile, text); !problem.empty()) {
        return fail(err, problem);
    }
    script_ = ScriptedInput::parse(text, options.inputFile, engine, error);
    if (!script_) return fail(err, error);
    engine.setInputSource(script_.get());
    return true;
}

bool RunSetup::showPanels(Engine& engine, std::function<void()> quit, std::ostream& err) {
    const BehaviourRegistry::HostMaker& make = engine.registry().hostMaker();
    if (!make) return fail(err, "this game has no panels of its own for the host");
    std::string error;
    panelHost_ = make(engine, std::move(quit), error);
    if (!panelHost_) return fail(err, error);
    engine.setHost(panelHost_.get());
    panelEngine_ = &engine;
    return true;
}

bool RunSetup::loadFirstScene(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    std::string error;
    // Runs before the load, so what it sets on the engine is in place as the first scene comes up.
    if (options.beforeFirstScene) options.beforeFirstScene(engine);
    return boot_.loadFirstScene(engine, options.scene, error) || fail(err, error);
}

bool RunSetup::finish(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    // Flushed first, so that a write failing only now shows in the stream state tested below.
    if (logOut_) logOut_->flush();
    // A log that could not be written (a full disk) must not pass for a run that went well.
    if (logFile_.is_open() && !logFile_) {
        return fail(err, "could not write the whole log to " + options.logFile);
    }
    if (options.dumpFile.empty()) return true;
    std::ofstream dump(options.dumpFile, std::ios::trunc);
    dump << dumpScene(engine).dump(2) << '\n';
    return static_cast<bool>(dump) || fail(err, "cannot write the dump file " + options.dumpFile);
}

}  // namespace platform
