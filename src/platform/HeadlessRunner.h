#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/GameBoot.h"

namespace platform {

struct HeadlessOptions {
    BootOptions boot;
    std::string scene;      // empty: build index 0
    long frames = 1500;     // 30 s of game time at the default step
    double step = 0.02;     // seconds per frame
    std::string inputFile;  // empty: no input
    std::string logFile;    // empty: standard output
    std::string dumpFile;   // empty: no dump
    bool panels = false;    // the host shows its panels (Quit, privacy, advert) instead of logging
    // The screen in pixels: the window's size, and the camera's screen in a headless run.
    int screenWidth = 1280;
    int screenHeight = 720;
};

// Runs the frame loop without a window at a fixed step, as fast as it can. Returns the exit code.
// With options.panels, a confirmed Quit shows the thanks screen.
int runHeadless(const HeadlessOptions& options, const GameBoot::RegisterBehaviours& registerAll,
                std::ostream& out, std::ostream& err);

}  // namespace platform
