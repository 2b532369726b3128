#pragma once

namespace platform {
class Log;
class PrefsStore;
}  // namespace platform

namespace bunstack {

// The career's range: levels 1 to 24, and how far the player is through them. Stored values are
// taken only within that range, so a damaged store can neither lock level 1 nor overflow.
class CareerProgress {
public:
    static constexpr int kLevels = 24;

    static bool isLevel(int levelId) { return levelId >= 1 && levelId <= kLevels; }
    // "userLevelAdvance" within 0 (absent too) to 24 (every level won); a value outside is
    // said in one line and taken as the nearest end.
    static int advance(const platform::PrefsStore& store, platform::Log& log);
};

}  // namespace bunstack
