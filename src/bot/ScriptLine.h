#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"

namespace bunstack::bot {

// Appends one input-script line, "FRAME ACTION [X Y]", the way the bot and the soak record what
// they do. Appended piece by piece: GCC 12 at -O3 misreads "literal" + temporary as an overlap.
void appendScriptLine(std::string& out, long frame, std::string_view action,
                      const platform::Vec3* at = nullptr);

}  // namespace bunstack::bot
