#pragma once

#include <optional>
#include <string>

namespace bunstack {

// A run in a link's fragment, `SITE#run=DATA`: the run's text raw-deflated (the page inflates it
// with the browser's DecompressionStream("deflate-raw")) and written in URL-safe base64 without
// padding. The fragment never reaches a server.
namespace run_link {

// Our own web build's address, where a link opens unless --site names another.
inline constexpr const char* kSite = "https://bunstack.example/";
// A link past this is no link a game of ours makes (a 5-minute game's is at most 4 KB).
inline constexpr std::size_t kMostLinkBytes = 16 * 1024;

std::string make(const std::string& runText, const std::string& site = kSite);
// Whether the text is a link (holds "#run="), not a file's name.
bool isLink(const std::string& text);
// The run's text; on a damaged or oversized link nullopt and one line in `error`.
std::optional<std::string> read(const std::string& link, std::string& error);

}  // namespace run_link

}  // namespace bunstack
