#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/GameBoot.h"
#include "platform/HeadlessRunner.h"
#include "platform/ScriptedInput.h"

namespace platform {

class Engine;
class HostActivity;

// What every run of the program does around its frames, with or without a window: the log sink,
// the boot, the input script, the first scene and the closing dump. Each failure is one line on
// `err`, prefixed with the program's name.
class RunSetup {
public:
    RunSetup();
    ~RunSetup();

    bool prepare(Engine& engine, const HeadlessOptions& options,
                 const GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                 std::ostream& err);
    // The same one part at a time (see GameBoot::begin): startPreparing(), then prepareNext()
    // until prepared(). The engine, the options and `err` must outlive it.
    void startPreparing(Engine& engine, const HeadlessOptions& options,
                        GameBoot::RegisterBehaviours registerAll, std::ostream& out,
                        std::ostream& err);
    bool prepareNext();
    bool prepared() const { return preparing_ == nullptr; }
    // The game's own host (its panels) in place of the logging host, over the input the engine
    // has now. `quit` is what a confirmed Quit does; without one the game decides.
    bool showPanels(Engine& engine, std::function<void()> quit, std::ostream& err);
    bool loadFirstScene(Engine& engine, const HeadlessOptions& options, std::ostream& err);
    // Writes the dump when the options ask for one, after flushing the log.
    bool finish(Engine& engine, const HeadlessOptions& options, std::ostream& err);

    GameBoot& boot() { return boot_; }
    // The script that replaces live input, when the options name one.
    ScriptedInput* script() const { return script_.get(); }

private:
    bool openLog(Engine& engine, const HeadlessOptions& options, std::ostream& err);
    bool readScript(Engine& engine, const HeadlessOptions& options, std::ostream& err);

    struct Preparing {
        Engine& engine;
        const HeadlessOptions& options;
        std::ostream& err;
        bool logOpen = false;
    };
    std::unique_ptr<Preparing> preparing_;
    std::ofstream logFile_;
    std::ostream* logOut_ = nullptr;
    GameBoot boot_;
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<HostActivity> panelHost_;
    Engine* panelEngine_ = nullptr;  // handed its host back when the run ends
};

}  // namespace platform
