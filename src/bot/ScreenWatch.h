#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Engine;
}

namespace bunstack::bot {

// Watches for a screen that no longer answers: what a player can tell apart on it (the scene,
// which objects are shown, their texts and pictures, what takes a press) stays the same for a
// minute of real play time while input keeps coming. Moving art alone does not count as an answer.
class ScreenWatch {
public:
    static constexpr double kStuckSeconds = 60.0;

    explicit ScreenWatch(platform::Engine& engine) : engine_(engine) {}

    // After each frame; true on the frame the screen is found stuck (once per stuck stretch).
    bool stuck();
    double stillFor() const { return still_; }
    // Forget the stretch, after the soak has found its way out.
    void reset();

private:
    std::uint64_t fingerprint() const;

    platform::Engine& engine_;
    std::uint64_t last_ = 0;
    double still_ = 0.0;
    bool reported_ = false;
};

}  // namespace bunstack::bot
