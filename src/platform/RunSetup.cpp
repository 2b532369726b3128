/*
 * Wraps a headless or windowed run in its set-up and closing steps. prepare has to come first: it
 * opens the log, boots the engine and installs the input script, which showPanels then wraps when
 * it puts the host panels over the current input. loadFirstScene goes through the same GameBoot
 * that prepare booted, and finish checks the log before it writes the dump. A step that fails
 * prints one line through fail and returns false.
 */
#include "platform/RunSetup.h"

#include <filesystem>

#include "platform/Engine.h"
#include "platform/HostPanels.h"
#include "platform/PanelHost.h"
#include "platform/SceneDump.h"

namespace platform {

namespace {

bool fail(std::ostream& err, const std::string& line) {
    err << "bunstack: " << line << "\n";
    return false;
}

}  // namespace

RunSetup::RunSetup() = default;
// The body runs before the members are destroyed, so the panels and their host still exist while
// the engine is detached from them. An input source that someone installed over the panels is left
// in place.
RunSetup::~RunSetup() {
    if (!panelEngine_) return;
    if (panelEngine_->inputSource() == panels_.get()) panelEngine_->setInputSource(script_.get());
    panelEngine_->setHost(nullptr);
}

bool RunSetup::prepare(Engine& engine, const HeadlessOptions& options,
                       const GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                       std::ostream& err) {
    logOut_ = &out;
    if (!options.logFile.empty()) {
        logFile_.open(options.logFile, std::ios::trunc);
        if (!logFile_) return fail(err, "cannot write the log file " + options.logFile);
        logOut_ = &logFile_;
    }
    std::ostream* sink = logOut_;
    // Added before the boot so that lines logged during it are kept. The sink holds a bare pointer
    // to either the caller's stream or logFile_, so that stream must live as long as the engine
    // logs.
    engine.log().addSink([sink](const std::string& line) { *sink << line << '\n'; });
    engine.log().setKeepLimit(10000);

    std::string error;
    engine.camera().setScreenSize(options.screenWidth, options.screenHeight);
    if (!boot_.boot(engine, options.boot, registerAll, error)) return fail(err, error);
    if (options.inputFile.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(options.inputFile, ec)) {
        return fail(err, "the input script " + options.inputFile + " is a folder, not a file");
    }
    std::string text;
    if (!readTextFile(options.inputFile, text)) {
        return fail(err, "cannot read the input script " + options.inputFile);
    }
    script_ = ScriptedInput::parse(text, options.inputFile, engine, error);
    if (!script_) return fail(err, error);
    engine.setInputSource(script_.get());
    return true;
}

bool RunSetup::showPanels(Engine& engine, std::function<void()> quit, std::ostream& err) {
    std::string error;
    if (!HostPanels::check(engine, error)) return fail(err, error);
    // HostPanels takes the engine's present input source, so it must be built before the next line
    // replaces that source.
    panels_ = std::make_unique<HostPanels>(engine, engine.inputSource());
    engine.setInputSource(panels_.get());
    panelHost_ = std::make_unique<PanelHost>(engine, *panels_, std::move(quit));
    engine.setHost(panelHost_.get());
    // Set last: while it is null the destructor leaves the engine alone.
    panelEngine_ = &engine;
    return true;
}

bool RunSetup::loadFirstScene(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    std::string error;
    return boot_.loadFirstScene(engine, options.scene, error) || fail(err, error);
}

bool RunSetup::finish(Engine& engine, const HeadlessOptions& options, std::ostream& err) {
    // The flush pushes buffered lines out, so that a failed write shows in the stream's state
    // before it is tested below.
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
