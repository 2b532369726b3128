#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"
#include "platform/Random.h"

namespace platform {

class Engine;

// A run: an input script with a header of what the game read at its start, so it replays the
// same game anywhere. The header's lines are script comments, so a run given to --input plays
// as a plain script:
//
//   // bunstack run
//   // version 1a2b3c4d5e6f      the game's version (GameVersion.h)
//   // seed 6                    the program's seed, for a run from the first scene
//   // random 1 2 3 4            or the random generator's state as its scene loaded
//   // scene Game-c#             where it starts; without it, at the first scene of the build
//   // intro 1                   the start card and the guide, as the window shows them
//   // clock 94 1.88              the engine's frames and seconds when the scene loaded
//   // frames 1664               the frames it lasts, when known
//   // store KEY int|float|text VALUE    one line per key the game reads at its start
//
// then the player's input, frames counted from the first frame of the run.
class RunFile {
public:
    static constexpr const char* kFirstLine = "// bunstack run";
    // A run's text past this is no run a game can make (a 5-minute game's input is far less).
    static constexpr std::size_t kMostBytes = 512 * 1024;

    using StoreEntry = PrefsStore::Entry;

    std::string version;
    std::uint64_t seed = 1;
    std::optional<Random::State> random;
    std::string scene;  // empty: the build's first scene
    bool intro = false;
    long frames = 0;  // 0: not known
    long clockFrames = 0;
    double clockSeconds = 0.0;
    std::vector<StoreEntry> store;
    std::string input;  // the script's lines, as the game received them

    // Whether the text starts as a run does (anything else is a plain script).
    static bool looksLikeRun(const std::string& text);
    // On a text that is no run: nullopt and one line in `error`.
    static std::optional<RunFile> parse(const std::string& text, std::string& error);
    // The header and the input, as parse() reads them.
    std::string text() const;

    // The store's value of each key named, as the header keeps it (every key when `keys` is
    // empty); absent keys, and texts of more than one line, are left out.
    static std::vector<StoreEntry> snapshot(const PrefsStore& store,
                                            const std::vector<std::string>& keys = {});
    // Writes the header's keys into a store, all together.
    void applyStore(PrefsStore& prefs) const;
    // Sets a booted engine up to replay the run: its keys in the store, its clock, and its seed
    // (or, when it starts in a scene, the generator's state as that scene loads), as the game
    // that was played had them.
    void startIn(Engine& engine) const;
};

}  // namespace platform
