#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/GameBoot.h"

namespace bunstack {

// `bunstack verify FILE|LINK`: replays a run headless and prints how its game went, in one line.
// `bunstack replay FILE|LINK`: plays it in the window. `bunstack link FILE [--site URL]`: prints
// its link. `command` is the word after the program's name. A run that cannot be read, or is of
// another version of the game, is one line and exit 2.
int runRunCommand(const std::string& command, const std::vector<std::string>& args,
                  const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                  std::ostream& err);

bool isRunCommand(const std::string& word);

extern const char* const kRunUsage;

}  // namespace bunstack
