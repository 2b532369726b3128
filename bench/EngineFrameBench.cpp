// Frame cost of the engine: 1,000 behaviours with frame updates and 1,000 sequences waiting a
// frame each, beside a plain loop doing the same work by hand: per object, one virtual call and
// one coroutine resume.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace {

constexpr int kObjects = 1000;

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

void EngineFrame(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto& t = engine.createObject("ticker").addBehaviour<Ticker>();
        t.startSequence(t.everyFrame());
    }
    engine.step(0.02);
    for (auto _ : state)
        engine.step(0.02);
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kObjects,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(EngineFrame);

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
    for (int i = 0; i < kObjects; ++i) {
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
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kObjects,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(PlainVirtualLoop);

// Prints the usual table, then how the engine's frame compares with the plain loop.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                nsPerObject_[run.benchmark_name()] = run.GetAdjustedRealTime() / kObjects;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto engine = nsPerObject_.find("EngineFrame");
        const auto plain = nsPerObject_.find("PlainVirtualLoop");
        if (engine == nsPerObject_.end() || plain == nsPerObject_.end()) return;
        std::printf("engine frame: %.1f ns per object (frame update + sequence)\n", engine->second);
        std::printf("plain loop:   %.2f ns per object (a virtual call and a resume)\n",
                    plain->second);
        std::printf("ratio:        %.1fx\n", engine->second / plain->second);
    }

private:
    std::map<std::string, double> nsPerObject_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
