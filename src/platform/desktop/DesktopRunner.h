#pragma once

#include <ostream>
#include <string>

#include "platform/GameBoot.h"
#include "platform/HeadlessRunner.h"

namespace platform::desktop {

// Runs the game in a window until the player closes it. With a screenshot file it runs
// `options.frames` frames (60 unless framesGiven) at the fixed step instead, exactly as the
// headless runner would, and saves the last frame as a PNG. Returns the exit code.
int runDesktop(const platform::HeadlessOptions& options, const std::string& screenshotFile,
               bool framesGiven, const platform::GameBoot::RegisterBehaviours& registerAll,
               std::ostream& err);

}  // namespace platform::desktop
