#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// How deep any JSON value of a data file may nest (objects and lists inside each other). Far
// above what the game's files need, far below what would overflow the stack.
constexpr int kMaxJsonDepth = 64;

// Parses a data file's text. Refuses, with one line in `error` that says where: broken JSON,
// nesting deeper than kMaxJsonDepth, a number no double can hold, and a key given twice in one
// object (which JSON would otherwise take silently, keeping the last).
bool parseJsonData(std::string_view text, nlohmann::json& out, std::string& error);

// True when the text holds a line break or another control character.
bool hasControlCharacter(std::string_view text);

// The same text with control characters written as escapes, so an error quoting data stays on
// one line and cannot steer the terminal.
std::string oneLine(std::string_view text);

}  // namespace platform
