// Frame cost of the engine: N behaviours with frame updates and N sequences waiting a frame each,
// beside a plain loop doing the same work by hand: per object, one virtual call and one coroutine
// resume, the objects in a vector of owning pointers. Timed in CPU time (a busy machine makes wall
// time meaningless), nine repetitions each, the two loops' repetitions run in a random order so
// that a spell of load on the machine falls on both alike; the ratio is taken between the
// medians. (--benchmark_enable_random_interleaving=false runs them one after the other.)
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace {

constexpr int kRepetitions = 9;
const std::vector<std::int64_t> kSizes = {10, 100, 1000, 10000, 100000};

class Ticker : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<Ticker>& t) { t.name("Ticker"); }
    int ticks = 0;
    void frame() override { benchmark::DoNotOptimize(++ticks); }
    platform::Sequence everyFrame() {
        for (;;) {
            benchmark::DoNotOptimize(++ticks);
            co_await platform::waitFrame();
        }
    }
};

void perObject(benchmark::State& state) {
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void EngineFrame(benchmark::State& state) {
    platform::Engine engine;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        auto& t = engine.createObject("ticker").addBehaviour<Ticker>();
        t.startSequence(t.everyFrame());
    }
    engine.step(0.02);
    for (auto _ : state)
        engine.step(0.02);
    perObject(state);
}

// The least a coroutine can be: it suspends where told and is resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return Bare{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// GCC sees every class of this file and puts PlainTicker::frame in place of the virtual call: the
// plain loop's update costs no call, while the engine's update of an unknown class must make one
// (or, for a row of one class, one per row).
struct Plain {
    virtual ~Plain() = default;
    virtual void frame() = 0;
};
struct PlainTicker : Plain {
    int ticks = 0;
    void frame() override { benchmark::DoNotOptimize(++ticks); }
    Bare everyFrame() {
        for (;;) {
            benchmark::DoNotOptimize(++ticks);
            co_await std::suspend_always{};
        }
    }
};

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    std::vector<std::coroutine_handle<Bare::promise_type>> sequences;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        auto ticker = std::make_unique<PlainTicker>();
        sequences.push_back(ticker->everyFrame().handle);
        items.push_back(std::move(ticker));
    }
    for (auto _ : state) {
        for (auto& p : items)
            p->frame();
        for (auto h : sequences)
            h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : sequences)
        h.destroy();
    perObject(state);
}

void registerAll() {
    for (const std::int64_t n : kSizes) {
        for (auto [name, fn] : {std::pair{"EngineFrame", &EngineFrame},
                                std::pair{"PlainVirtualLoop", &PlainVirtualLoop}}) {
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(n)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Prints the usual table, then how the engine's frame compares with the plain loop at each size:
// medians of CPU time per object.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const double n = std::stod(run.run_name.args);
            medians_[run.run_name.function_name][static_cast<long>(n)] =
                run.GetAdjustedCPUTime() * 1000.0 / n;  // µs per frame to ns per object
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& engine = medians_["EngineFrame"];
        const auto& plain = medians_["PlainVirtualLoop"];
        std::printf("%10s %14s %14s %7s   (CPU time, median of %d)\n", "objects", "engine ns/obj",
                    "plain ns/obj", "ratio", kRepetitions);
        for (const auto& [n, e] : engine) {
            const auto p = plain.find(n);
            if (p == plain.end() || p->second <= 0.0) continue;
            std::printf("%10ld %14.2f %14.2f %6.2fx\n", n, e, p->second, e / p->second);
        }
    }

private:
    std::map<std::string, std::map<long, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaved unless the command line says otherwise (a later flag wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
