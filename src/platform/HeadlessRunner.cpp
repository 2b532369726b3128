/*
 * Plays a game without a window for a set number of fixed steps, with no waiting between them.
 * Setup, loading and finishing can each fail, which gives exit code 2 instead of 0.
 */
#include "platform/HeadlessRunner.h"

#include "platform/Engine.h"
#include "platform/RunSetup.h"

namespace platform {

int runHeadless(const HeadlessOptions& options, const GameBoot::RegisterBehaviours& registerAll,
                std::ostream& out, std::ostream& err) {
    Engine engine;
    RunSetup run;
    if (!run.prepare(engine, options, registerAll, out, err)) return 2;
    if (options.panels && !run.showPanels(engine, nullptr, err)) return 2;
    if (!run.loadFirstScene(engine, options, err)) return 2;
    for (long frame = 0; frame < options.frames; ++frame)
        engine.step(options.step);
    return run.finish(engine, options, err) ? 0 : 2;
}

}  // namespace platform
