// Drawing cost of the busy game screen: four customers seated with their order bubbles and
// patience bars, at 1280x720 with the software renderer, beside the 20 ms a frame has at 50 fps.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "customers/CustomerController.h"
#include "platform/Engine.h"
#include "platform/RunSetup.h"
#include "platform/desktop/DesktopSession.h"
#include "roster/GameBehaviours.h"

namespace {

constexpr int kWantedCustomers = 4;
constexpr long kMaxSetupFrames = 50 * 180;  // three minutes of game time to fill the counter
constexpr double kBudgetMs = 20.0;

int seatedCustomers(platform::Engine& engine) {
    int seated = 0;
    for (platform::GameObject* o : engine.liveObjects()) {
        const auto* customer = o->getBehaviour<bunstack::CustomerController>();
        if (!customer || !o->activeInHierarchy()) continue;
        const platform::GameObject* bubble = customer->requestBubble.get();
        if (bubble && bubble->activeInHierarchy()) ++seated;
    }
    return seated;
}

void RenderBusyGameFrame(benchmark::State& state) {
    // No X display: SDL draws into memory just the same.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string prefs = (std::filesystem::temp_directory_path() /
                               ("bunstack-bench-render-" + std::to_string(::getpid()) + ".sqlite"))
                                  .string();
    int seated = 0;
    std::chrono::duration<double, std::milli> drawing{0};
    {
        // Booted as the program boots it, with the log kept out of the figures.
        std::ostringstream log;
        std::ostringstream errors;
        platform::RunSetup run;
        platform::Engine engine;
        platform::HeadlessOptions options;
        options.boot.assetsDir = BUNSTACK_ASSETS_DIR;
        options.boot.prefsPath = prefs;
        options.boot.seed = 7;
        options.boot.seeded = true;
        options.scene = "Game-c#";
        if (!run.prepare(engine, options, bunstack::registerGameBehaviours, log, errors)) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        std::string error;
        platform::desktop::SessionSettings settings;
        settings.assetsDir = options.boot.assetsDir;
        settings.window.software = true;
        settings.window.hidden = true;
        settings.window.vsync = false;
        settings.sound = false;
        settings.windowInput = false;
        auto session = platform::desktop::DesktopSession::open(engine, settings, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!run.loadFirstScene(engine, options, errors)) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        for (long frame = 0; frame < kMaxSetupFrames && seated < kWantedCustomers; ++frame) {
            engine.step(0.02);
            seated = seatedCustomers(engine);
        }
        // The first frame rasterises the art; the timed ones find it ready.
        session->render();
        session->present();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            session->render();
            session->present();
            drawing += std::chrono::steady_clock::now() - start;
        }
    }
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs + "-wal");
    std::filesystem::remove(prefs + "-shm");
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_frame"] = drawing.count() / frames;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["customers_seated"] = seated;
}

}  // namespace

BENCHMARK(RenderBusyGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
