#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/GameBoot.h"
#include "platform/RunRecorder.h"

namespace platform {

class Engine;

struct HeadlessOptions {
    BootOptions boot;
    std::string scene;      // empty: build index 0
    long frames = 1500;     // 30 s of game time at the default step
    double step = 0.02;     // seconds per frame
    std::string inputFile;  // empty: no input
    // A script given as text (a run's input) instead of a file, named `inputLabel` in errors.
    std::optional<std::string> inputText;
    std::string inputLabel = "run";
    long inputStartsAfter = 0;  // the engine frame the script's frame 1 follows
    // A window that watches a replay: game time this many times real time (1, 2 or 4), and
    // Escape ends it.
    int watchSpeed = 0;  // 0: no replay
    // What makes a game a run, for a window the player plays (none elsewhere).
    RunRules runs;
    // Done once the store is open, before the first scene loads (a run puts its keys in place).
    std::function<void(Engine&)> beforeFirstScene;
    std::string logFile;   // empty: standard output
    std::string dumpFile;  // empty: no dump
    bool panels = false;   // the host shows its panels (Quit, privacy, advert) instead of logging
    // The screen in pixels: the window's size, and the camera's screen in a headless run.
    int screenWidth = 1280;
    int screenHeight = 720;
};

// Runs the frame loop without a window at a fixed step, as fast as it can. Returns the exit code.
// With options.panels, a confirmed Quit shows the thanks screen.
int runHeadless(const HeadlessOptions& options, const GameBoot::RegisterBehaviours& registerAll,
                std::ostream& out, std::ostream& err);

}  // namespace platform
