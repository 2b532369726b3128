#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/GameBoot.h"

namespace bunstack {

// `bunstack soak --events N --seed S`: seeded random input on every screen; reports the screens
// it saw and every screen that stopped answering. Crashes and sanitizer reports end the process.
int runSoakCommand(const std::vector<std::string>& args,
                   const platform::GameBoot::RegisterBehaviours& registerAll, std::ostream& out,
                   std::ostream& err);

}  // namespace bunstack
