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
    // --intro: the start card and the first-time guide also in a headless run, a screenshot or
    // a window that plays a script.
    bool intro = false;
    std::string screenshotFile;
    std::vector<std::string> prefsArgs;  // list | get KEY | set KEY TYPE VALUE
};

// Returns nothing and sets `error` (one line) on bad arguments.
std::optional<Command> parseCommandLine(const std::vector<std::string>& args, std::string& error);

// Whether the run shows the start card and the guide: the window does, unless it plays a
// script; the other runs only when asked.
bool showsIntro(const Command& cmd);

extern const char* const kUsage;

}  // namespace bunstack
