#pragma once

#include <optional>

namespace platform {
class Log;
class PrefsStore;
}  // namespace platform

namespace bunstack {

// A career level's best wins: the most money made and the most seconds left on the clock, each
// kept on its own (the best money may come from one win, the best time from another).
struct LevelBest {
    std::optional<int> money;
    std::optional<int> timeLeft;
    bool any() const { return money || timeLeft; }
};

// The player's bests of each career level, under keys of their own beside the level's last win.
// A stored value that cannot be a best (of another type, negative, beyond any game) reads as no
// best, said in one line, and the next win writes over it.
class LevelBests {
public:
    // Beyond these no game can go: a store that says more is damaged.
    static constexpr int kMostMoney = 100'000'000;
    static constexpr int kMostSeconds = 24 * 60 * 60;

    static LevelBest read(const platform::PrefsStore& store, platform::Log& log, int levelId);
    // A win of the level: keeps what it beats. Called inside the win's writeTogether.
    static void keepWin(platform::PrefsStore& store, platform::Log& log, int levelId, int money,
                        int timeLeft);
};

}  // namespace bunstack
