// What one press costs: a frame with a tap minus a frame without, in a scene of 2,000 buttons that
// each listen for taps on their own object (as an operation button does: the engine casts once
// per tap and tells only the object hit), beside the same in the shipped main menu, whose screen
// asks once per tap. The tap lands where no button is, so every frame with one does the same
// work, in two forms: the finger only lifting (nothing pressed, so nothing can be tapped), and
// the finger landing and lifting in the same frame (a press to cast for); a tap that hits one of
// the buttons stops the run. CPU time, medians of five repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/RunSetup.h"
#include "roster/GameBehaviours.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kButtons = 2000;
constexpr double kStep = 0.02;

// How the finger taps on every frame: not at all, lifting, or landing and lifting.
enum Tap : int { kNoTap = 0, kLift = 1, kLandAndLift = 2 };

// The mouse, tapping on every frame as `tap` says, each frame at another point of a small empty
// patch at the bottom left: more points than the engine keeps shared casts for, so every press
// pays for a cast of its own rather than reusing the last frame's answer at the same point.
class Finger : public platform::InputSource {
public:
    explicit Finger(const platform::Camera& camera) : camera_(camera) {}
    void poll(long frame, platform::Input& input) override {
        constexpr int kAcross = 32;
        constexpr int kUp = 4;
        const long k = frame % (kAcross * kUp);
        input.mouse =
            camera_.worldToScreen({-8.8f + 0.02f * static_cast<float>(k % kAcross),
                                   -4.8f + 0.05f * static_cast<float>(k / kAcross), 0.0f});
        input.mouseDown = tap == kLandAndLift;
        input.mouseUp = tap != kNoTap;
    }
    Tap tap = kNoTap;

private:
    const platform::Camera& camera_;
};

// A button of the kind the settings screen has: told by the engine of the taps on its object.
class TapButton : public platform::Behaviour {
public:
    static void describe(platform::TypeBuilder<TapButton>& t) { t.name("TapButton"); }
    int taps = 0;
    void firstFrame() override { engine().taps().listen<&TapButton::tapped>(*this); }

private:
    void tapped() { ++taps; }
};

// 2,000 small buttons in a grid over the picture, a gap at the bottom left for the tap.
void buildButtons(platform::Engine& engine) {
    constexpr int kColumns = 50;
    for (int i = 0; i < kButtons; ++i) {
        auto& button = engine.createObject("Button-" + std::to_string(i));
        button.localPosition = {-8.0f + 0.32f * static_cast<float>(i % kColumns),
                                -4.0f + 0.22f * static_cast<float>(i / kColumns), 0.0f};
        button.localScale = {0.2f, 0.15f, 1.0f};
        button.collider.emplace();
        button.addBehaviour<TapButton>();
    }
}

void ButtonsFrame(benchmark::State& state) {
    platform::Engine engine;
    Finger finger(engine.camera());
    engine.setInputSource(&finger);
    buildButtons(engine);
    engine.step(kStep);
    finger.tap = static_cast<Tap>(state.range(0));
    for (auto _ : state)
        engine.step(kStep);
    for (platform::GameObject* button : engine.liveObjects()) {
        if (button->getBehaviour<TapButton>()->taps > 0) state.SkipWithError("a tap hit a button");
    }
}

// The shipped main menu, booted as the program boots it, the log kept out of the figures.
void MenuFrame(benchmark::State& state) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() /
        ("bunstack-bench-press-" + std::to_string(::getpid()) + ".sqlite");
    {
        std::ostringstream log;
        std::ostringstream errors;
        platform::RunSetup run;
        platform::Engine engine;
        platform::HeadlessOptions options;
        options.boot.assetsDir = BUNSTACK_ASSETS_DIR;
        options.boot.prefsPath = prefs.string();
        options.boot.seed = 7;
        options.boot.seeded = true;
        options.scene = "Menu-c#";
        if (!run.prepare(engine, options, bunstack::registerGameBehaviours, log, errors) ||
            !run.loadFirstScene(engine, options, errors)) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
        Finger finger(engine.camera());
        engine.setInputSource(&finger);
        for (int frame = 0; frame < 100; ++frame)
            engine.step(kStep);
        finger.tap = static_cast<Tap>(state.range(0));
        for (auto _ : state)
            engine.step(kStep);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(prefs.string() + suffix);
}

void registerAll() {
    for (auto [name, fn] :
         {std::pair{"ButtonsFrame", &ButtonsFrame}, std::pair{"MenuFrame", &MenuFrame}}) {
        benchmark::RegisterBenchmark(name, fn)
            ->ArgName("tap")
            ->Arg(kNoTap)
            ->Arg(kLift)
            ->Arg(kLandAndLift)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
}

// The usual table, then the extra cost of a tap in each scene and how the two compare.
class PressReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const std::string& args = run.run_name.args;
            const int tap = args.empty() ? 0 : args.back() - '0';
            medians_[run.run_name.function_name][tap] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("extra cost of a tap (CPU time, medians of %d):\n", kRepetitions);
        for (const auto& [tap, what] :
             {std::pair{kLift, "lifting"}, std::pair{kLandAndLift, "landing and lifting"}}) {
            const double buttons = extra("ButtonsFrame", tap);
            const double menu = extra("MenuFrame", tap);
            std::printf("  the finger %s:\n", what);
            std::printf("    %d buttons:  %10.2f us\n", kButtons, buttons);
            std::printf("    main menu:     %10.2f us\n", menu);
            if (menu > 0.0) std::printf("    ratio:         %10.2fx\n", buttons / menu);
        }
    }

private:
    double extra(const std::string& name, Tap tap) {
        auto& m = medians_[name];
        return m[tap] - m[kNoTap];
    }
    std::map<std::string, std::map<int, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    PressReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
