#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/HeadlessRunner.h"

namespace bunstack {

// What the player or a test asked the program to do.
struct Command {
    enum class Mode { Window, Headless, Screenshot, Prefs, Help };
    Mode mode = Mode::Window;
    platform::HeadlessOptions run;
    bool framesGiven = false;
    std::string screenshotFile;
    std::vector<std::string> prefsArgs;  // list | get KEY | set KEY TYPE VALUE
};

// Returns nothing and sets `error` (one line) on bad arguments.
std::optional<Command> parseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace bunstack
