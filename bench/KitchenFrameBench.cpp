// Frame cost of a busy kitchen, headless: four customers seated, an ingredient in the hand, a
// patty cooking and a loaded plate, beside the same counter with the kitchen idle and beside the
// engine's frame with nothing in it; the time column is the cost of one frame in µs. Time is held
// (time scale 0) while frames are measured, so every measured frame runs the same updates and
// nothing cooks, burns or walks out meanwhile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "customers/CustomerController.h"
#include "game/MainGameController.h"
#include "kitchen/GrillController.h"
#include "kitchen/IngredientsController.h"
#include "platform/Engine.h"
#include "platform/RunSetup.h"
#include "roster/GameBehaviours.h"

namespace {

constexpr int kWantedCustomers = 4;
constexpr long kMaxSetupFrames = 50 * 180;
constexpr double kStep = 0.02;

// The mouse, held where the benchmark puts it.
class Hand : public platform::InputSource {
public:
    explicit Hand(platform::Engine& engine) : engine_(engine) {}
    void poll(long, platform::Input& input) override {
        input.mouse = engine_.camera().worldToScreen(at);
        input.mouseHeld = held;
        input.mouseDown = pressing;
        pressing = false;
    }
    platform::Vec3 at;
    bool held = false;
    bool pressing = false;

private:
    platform::Engine& engine_;
};

int seatedCustomers(platform::Engine& engine) {
    int seated = 0;
    for (platform::GameObject* o : engine.findAllWithTag("customer")) {
        const auto* customer = o->getBehaviour<bunstack::CustomerController>();
        const platform::GameObject* bubble = customer ? customer->requestBubble.get() : nullptr;
        if (bubble && bubble->activeInHierarchy()) ++seated;
    }
    return seated;
}

// The shipped game scene booted as the program boots it, the log kept out of the figures.
class Counter {
public:
    Counter()
        : prefs_(std::filesystem::temp_directory_path() /
                 ("bunstack-bench-kitchen-" + std::to_string(::getpid()) + ".sqlite")) {
        platform::HeadlessOptions options;
        options.boot.assetsDir = BUNSTACK_ASSETS_DIR;
        options.boot.prefsPath = prefs_.string();
        options.boot.seed = 7;
        options.boot.seeded = true;
        options.scene = "Game-c#";
        ok = run_.prepare(engine, options, bunstack::registerGameBehaviours, log_, errors_) &&
             run_.loadFirstScene(engine, options, errors_);
        engine.setInputSource(&hand);
        for (long frame = 0; ok && frame < kMaxSetupFrames && seated < kWantedCustomers; ++frame) {
            engine.step(kStep);
            seated = seatedCustomers(engine);
        }
        engine.time().setTimeScale(0.0f);
    }
    ~Counter() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(prefs_.string() + suffix);
    }
    std::string error() const { return errors_.str(); }

    platform::Vec3 at(const char* name) {
        const platform::GameObject* o = engine.findByName(name);
        return o ? o->position() : platform::Vec3{};
    }
    void press(const char* name) {
        hand.at = at(name);
        hand.held = true;
        hand.pressing = true;
        engine.step(kStep);
    }
    void carryTo(const char* name) {
        hand.at = at(name);
        engine.step(kStep);
    }
    void letGo() {
        hand.held = false;
        engine.step(kStep);
    }

    // Two ingredients on the plate, a patty on the grill, a cheese slice in the hand.
    bool busyKitchen() {
        for (const char* dispenser : {"Dispenser-BunBottom", "Dispenser-Tomato"}) {
            press(dispenser);
            carryTo("ServingPlate");
            letGo();
        }
        press("Dispenser-Patty");
        carryTo("Grill");
        letGo();
        press("Dispenser-Cheese");
        carryTo("ServingPlate");
        hand.at.y += 1.5f;
        engine.step(kStep);
        const auto* grill = engine.findByName("Grill")->getBehaviour<bunstack::GrillController>();
        return bunstack::MainGameController::deliveryQueueItems == 2 && grill->isOn &&
               !grill->isWarm && bunstack::IngredientsController::itemIsInHand;
    }

    platform::Engine engine;
    Hand hand{engine};
    bool ok = false;
    int seated = 0;

private:
    std::filesystem::path prefs_;
    std::ostringstream log_;
    std::ostringstream errors_;
    platform::RunSetup run_;
};

void BusyKitchenFrame(benchmark::State& state) {
    Counter counter;
    if (!counter.ok) {
        state.SkipWithError(counter.error().c_str());
        return;
    }
    if (!counter.busyKitchen()) {
        state.SkipWithError("the kitchen did not fill as planned");
        return;
    }
    const platform::Vec3 from = counter.hand.at;
    float wiggle = 0.0f;
    for (auto _ : state) {
        // The hand keeps moving, so the carried slice follows it on every frame.
        wiggle = wiggle > 0.0f ? -0.05f : 0.05f;
        counter.hand.at = from + platform::Vec3{wiggle, 0.0f, 0.0f};
        counter.engine.step(kStep);
    }
    state.counters["customers_seated"] = counter.seated;
}
BENCHMARK(BusyKitchenFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void IdleCounterFrame(benchmark::State& state) {
    Counter counter;
    if (!counter.ok) {
        state.SkipWithError(counter.error().c_str());
        return;
    }
    for (auto _ : state)
        counter.engine.step(kStep);
    state.counters["customers_seated"] = counter.seated;
}
BENCHMARK(IdleCounterFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void EmptyEngineFrame(benchmark::State& state) {
    platform::Engine engine;
    engine.step(kStep);
    for (auto _ : state)
        engine.step(kStep);
}
BENCHMARK(EmptyEngineFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
