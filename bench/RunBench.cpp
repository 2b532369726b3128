// A shared run of a 5-minute level (the bot's level 24, seed 2): its link opened to the first
// replayed frame (the link read, the run parsed, the game booted on a store of its own and the
// frame stepped), and the whole run verified headless as `bunstack verify` does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "FreshStore.h"
#include "RunLink.h"
#include "bot/BotInput.h"
#include "bot/RunWatch.h"
#include "platform/Engine.h"
#include "platform/GameVersion.h"
#include "platform/RunFile.h"
#include "platform/RunSetup.h"
#include "roster/GameBehaviours.h"

namespace {

constexpr int kLevel = 24;
constexpr long kMostFrames = 20000;

// The bot's game of the last level, as a run and as its link.
std::string makeTheRun() {
    bunstack::FreshStore fresh;
    platform::HeadlessOptions o;
    o.boot.assetsDir = BUNSTACK_ASSETS_DIR;
    o.boot.prefsPath = fresh.path();
    o.boot.seed = 2;
    o.boot.seeded = true;
    platform::Engine engine;
    platform::RunSetup setup;
    std::ofstream quiet;
    if (!setup.prepare(engine, o, bunstack::registerTheGame, quiet, quiet)) return {};
    engine.prefs().setInt("userLevelAdvance", kLevel - 1);
    const auto store = platform::RunFile::snapshot(engine.prefs());
    bunstack::bot::BotInput bot(engine, kLevel);
    engine.setInputSource(&bot);
    if (!setup.loadFirstScene(engine, o, quiet)) return {};
    for (long f = 0; f < kMostFrames && !bot.player().done(); ++f)
        engine.step(0.02);
    engine.setInputSource(nullptr);
    platform::RunFile run;
    run.version = platform::kGameVersion;
    run.seed = 2;
    run.frames = bot.player().result().endFrame;
    run.store = store;
    run.input = bot.script();
    return bunstack::run_link::make(run.text());
}

const std::string& theLink() {
    static const std::string link = makeTheRun();
    return link;
}

// The link's game, booted and loaded, ready for its first frame.
struct Replay {
    bunstack::FreshStore fresh;
    platform::RunFile run;
    platform::HeadlessOptions options;
    platform::Engine engine;
    platform::RunSetup setup;
    std::ofstream quiet;
    bool ok = false;

    explicit Replay(const std::string& link) {
        std::string error;
        const auto text = bunstack::run_link::read(link, error);
        auto parsed = text ? platform::RunFile::parse(*text, error) : std::nullopt;
        if (!parsed) return;
        run = std::move(*parsed);
        options.boot.assetsDir = BUNSTACK_ASSETS_DIR;
        options.boot.prefsPath = fresh.path();
        options.boot.seed = run.seed;
        options.boot.seeded = true;
        options.inputText = run.input;
        options.beforeFirstScene = [this](platform::Engine& e) { run.startIn(e); };
        ok = setup.prepare(engine, options, bunstack::registerTheGame, quiet, quiet) &&
             setup.loadFirstScene(engine, options, quiet);
    }
};

void BM_OpenALinkToItsFirstFrame(benchmark::State& state) {
    const std::string& link = theLink();
    for (auto _ : state) {
        Replay replay(link);
        if (!replay.ok) state.SkipWithError("the run did not open");
        replay.engine.step(0.02);
        benchmark::DoNotOptimize(replay.engine.time().frameCount());
    }
    state.counters["linkBytes"] = static_cast<double>(link.size());
}
BENCHMARK(BM_OpenALinkToItsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_VerifyAFiveMinuteRun(benchmark::State& state) {
    const std::string& link = theLink();
    for (auto _ : state) {
        Replay replay(link);
        if (!replay.ok) state.SkipWithError("the run did not open");
        bunstack::bot::RunWatch watch(replay.engine);
        for (long frame = 1; frame <= replay.run.frames; ++frame) {
            replay.engine.step(0.02);
            watch.see(frame);
        }
        if (!watch.ended()) state.SkipWithError("the game did not end");
        benchmark::DoNotOptimize(watch.line());
    }
}
BENCHMARK(BM_VerifyAFiveMinuteRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
