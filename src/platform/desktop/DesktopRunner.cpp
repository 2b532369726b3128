#include "platform/desktop/DesktopRunner.h"

#include <iostream>
#include <memory>

#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/FramePacer.h"
#include "platform/RunRecorder.h"
#include "platform/RunSetup.h"
#include "platform/SceneLibrary.h"
#include "platform/SteadyClock.h"
#include "platform/desktop/DesktopSession.h"

namespace platform::desktop {

namespace {

constexpr long kScreenshotFrames = 60;

// Paced to the game's frame rate, each drawn frame stepping the fixed steps its real time calls
// for, until the window closes (or the frames run out).
void playInWindow(Engine& engine, DesktopSession& session, long frameLimit, double speed) {
    FrameLoop loop(engine, session);
    SteadyClock clock;
    FramePacer pacer(clock);
    pacer.setDisplay(session.window().vsync(), session.window().refreshRate());
    while (frameLimit < 0 || loop.frames() < frameLimit) {
        if (!loop.runRealTime(pacer.nextStep() * speed)) return;
        pacer.waitForFrameEnd(engine.time().targetFrameRate(), loop.shownLast());
    }
}

// Fixed steps, so the picture is the same on every run; only the last frame is drawn.
bool playForScreenshot(Engine& engine, DesktopSession& session, long frames, double step,
                       const std::string& file, std::ostream& err) {
    FrameLoop loop(engine, session);
    while (loop.frames() < frames)
        loop.stepFrame(step);
    loop.drawFrame();
    std::string error;
    if (!session.saveScreenshot(file, error)) {
        err << "bunstack: " << error << "\n";
        return false;
    }
    loop.present();
    return true;
}

}  // namespace

int runDesktop(const HeadlessOptions& options, const std::string& screenshotFile, bool framesGiven,
               const GameBoot::RegisterBehaviours& registerAll, std::ostream& err) {
    const bool screenshot = !screenshotFile.empty();
    Engine engine;
    RunSetup run;
    if (!run.prepare(engine, options, registerAll, std::cout, err)) return 2;
    const ScriptedInput* script = run.script();

    SessionSettings settings;
    settings.assetsDir = options.boot.assetsDir;
    settings.clips = run.boot().clips();
    settings.window.software = screenshot;
    settings.window.width = options.screenWidth;
    settings.window.height = options.screenHeight;
    settings.sound = !screenshot;
    settings.windowInput = !script && !screenshot;
    settings.followFocus = settings.windowInput;
    settings.escapeCloses = options.watchSpeed > 0;
    std::string error;
    auto session = DesktopSession::open(engine, settings, error);
    if (!session) {
        err << "bunstack: " << error << "\n";
        return 2;
    }
    session->pumpEvents();
    // The player's own window shows the host's panels, and a confirmed Quit closes it; scripted
    // runs and screenshots keep the logging host unless asked, and then Quit ends on thanks.
    if (settings.windowInput) {
        DesktopSession* window = session.get();
        if (!run.showPanels(
                engine, [window] { window->requestClose(); }, err))
            return 2;
    } else if (options.panels && !run.showPanels(engine, nullptr, err)) {
        return 2;
    }
    // The player's own games are kept as runs, the input heard as the game hears it.
    std::unique_ptr<RunRecorder> recorder;
    if (settings.windowInput && !options.runs.scene.empty()) {
        recorder = std::make_unique<RunRecorder>(engine, engine.inputSource(), options.runs);
        engine.setInputSource(recorder.get());
    }
    if (!run.loadFirstScene(engine, options, err)) return 2;

    bool ok = true;
    if (screenshot) {
        const long frames = framesGiven ? options.frames : kScreenshotFrames;
        ok = playForScreenshot(engine, *session, frames, options.step, screenshotFile, err);
    } else {
        const double speed = options.watchSpeed > 0 ? options.watchSpeed : 1.0;
        playInWindow(engine, *session, framesGiven ? options.frames : -1, speed);
    }
    if (recorder) {
        recorder->keep();
        engine.setInputSource(nullptr);
    }
    ok = run.finish(engine, options, err) && ok;
    return ok ? 0 : 2;
}

}  // namespace platform::desktop
