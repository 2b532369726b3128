#include "platform/HeadlessRunner.h"

#include <fstream>

#include "platform/Engine.h"
#include "platform/SceneDump.h"
#include "platform/ScriptedInput.h"

namespace platform {

int runHeadless(const HeadlessOptions& options, const GameBoot::RegisterBehaviours& registerAll,
                std::ostream& out, std::ostream& err) {
    Engine engine;
    std::ofstream logFile;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::trunc);
        if (!logFile) {
            err << "bunstack: cannot write the log file " << options.logFile << "\n";
            return 2;
        }
    }
    std::ostream& logOut = options.logFile.empty() ? out : logFile;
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
    if (!boot.loadFirstScene(engine, options.scene, error)) {
        err << "bunstack: " << error << "\n";
        return 2;
    }
    for (long frame = 0; frame < options.frames; ++frame)
        engine.step(options.step);
    logOut.flush();

    if (!options.dumpFile.empty()) {
        std::ofstream dump(options.dumpFile, std::ios::trunc);
        dump << dumpScene(engine).dump(2) << '\n';
        if (!dump) {
            err << "bunstack: cannot write the dump file " << options.dumpFile << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace platform
