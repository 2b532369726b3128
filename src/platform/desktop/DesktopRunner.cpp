#include "platform/desktop/DesktopRunner.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "platform/Engine.h"
#include "platform/SceneDump.h"
#include "platform/ScriptedInput.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/FramePacer.h"

namespace platform::desktop {

namespace {

constexpr long kScreenshotFrames = 60;

// Real time, paced to the game's frame rate, until the window closes (or the frames run out).
void playInWindow(Engine& engine, DesktopSession& session, long frameLimit) {
    FramePacer pacer;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (!session.pumpEvents()) return;
        engine.step(pacer.nextStep());
        session.render();
        session.present();
        pacer.waitForFrameEnd(engine.time().targetFrameRate(), session.window().vsync());
    }
}

// Fixed steps, so the picture is the same on every run; only the last frame is drawn.
bool playForScreenshot(Engine& engine, DesktopSession& session, long frames, double step,
                       const std::string& file, std::ostream& err) {
    for (long frame = 0; frame < frames; ++frame) {
        session.pumpEvents();
        engine.step(step);
    }
    session.render();
    std::string error;
    if (!session.saveScreenshot(file, error)) {
        err << "bunstack: " << error << "\n";
        return false;
    }
    session.present();
    return true;
}

bool writeDump(Engine& engine, const std::string& file, std::ostream& err) {
    if (file.empty()) return true;
    std::ofstream dump(file, std::ios::trunc);
    dump << dumpScene(engine).dump(2) << '\n';
    if (dump) return true;
    err << "bunstack: cannot write the dump file " << file << "\n";
    return false;
}

}  // namespace

int runDesktop(const HeadlessOptions& options, const std::string& screenshotFile, bool framesGiven,
               const GameBoot::RegisterBehaviours& registerAll, std::ostream& err) {
    const bool screenshot = !screenshotFile.empty();
    Engine engine;
    std::ofstream logFile;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::trunc);
        if (!logFile) {
            err << "bunstack: cannot write the log file " << options.logFile << "\n";
            return 2;
        }
    }
    std::ostream& logOut = options.logFile.empty() ? std::cout : logFile;
    engine.log().addSink([&logOut](const std::string& line) { logOut << line << '\n'; });
    engine.log().setKeepLimit(10000);

    GameBoot boot;
    std::string error;
    if (!boot.boot(engine, options.boot, registerAll, error)) {
        err << "bunstack: " << error << "\n";
        return 2;
    }
    std::unique_ptr<ScriptedInput> script;
    if (!options.inputFile.empty()) {
        std::string text;
        if (!readTextFile(options.inputFile, text)) {
            err << "bunstack: cannot read the input script " << options.inputFile << "\n";
            return 2;
        }
        script = ScriptedInput::parse(text, options.inputFile, engine, error);
        if (!script) {
            err << "bunstack: " << error << "\n";
            return 2;
        }
        engine.setInputSource(script.get());
    }

    SessionSettings settings;
    settings.assetsDir = options.boot.assetsDir;
    settings.soundCatalogue = boot.library().soundCatalogue();
    settings.window.software = screenshot;
    settings.sound = !screenshot;
    settings.windowInput = !script && !screenshot;
    auto session = DesktopSession::open(engine, settings, error);
    if (!session) {
        err << "bunstack: " << error << "\n";
        return 2;
    }
    session->pumpEvents();
    if (!boot.loadFirstScene(engine, options.scene, error)) {
        err << "bunstack: " << error << "\n";
        return 2;
    }

    bool ok = true;
    if (screenshot) {
        const long frames = framesGiven ? options.frames : kScreenshotFrames;
        ok = playForScreenshot(engine, *session, frames, options.step, screenshotFile, err);
    } else {
        playInWindow(engine, *session, framesGiven ? options.frames : -1);
    }
    logOut.flush();
    ok = writeDump(engine, options.dumpFile, err) && ok;
    return ok ? 0 : 2;
}

}  // namespace platform::desktop
