#pragma once

namespace platform {
class PrefsStore;
}  // namespace platform

namespace bunstack {

// The player's own pace as the store keeps it, and what it stretches: at the relaxed pace
// customers wait half as long again, and so does a career level's clock.
class PlaySettings {
public:
    static bool relaxed(const platform::PrefsStore& prefs);
    // Flips the relaxed pace and keeps it; the new value.
    static bool toggleRelaxed(platform::PrefsStore& prefs);

    // Half as long again, rounded up to the next whole second and kept in the int range.
    static int relaxedSeconds(int seconds);
    static float relaxedPatience(float seconds);
    // The seconds a career game gives, at the pace it is played.
    static int careerSeconds(int levelSeconds, bool relaxed);
};

}  // namespace bunstack
