#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/GameBoot.h"

namespace bunstack {

// `bunstack bot ...`: the bot plays a career level or freeplay through the player's input, and
// prints how it went in one line.
int runBotCommand(const std::vector<std::string>& args,
                  const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                  std::ostream& err);

extern const char* const kBotUsage;

}  // namespace bunstack
