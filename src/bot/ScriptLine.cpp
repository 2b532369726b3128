/*
 * Writes one input event as a line of text, positions to three decimals: frame 12, "tap", at (1.5,
 * -2) becomes "12 tap 1.500 -2.000".
 */
#include "bot/ScriptLine.h"

#include <cstdio>

namespace bunstack::bot {

void appendScriptLine(std::string& out, long frame, std::string_view action,
                      const platform::Vec3* at) {
    out += std::to_string(frame);
    out += ' ';
    out += action;
    if (at) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, " %.3f %.3f", static_cast<double>(at->x),
                      static_cast<double>(at->y));
        out += buffer;
    }
    out += '\n';
}

}  // namespace bunstack::bot
