#pragma once

#include "platform/CalendarDate.h"

namespace platform {

// Time as behaviours see it. Everything except the real step follows the time scale.
class GameTime {
public:
    static constexpr double kMaxStep = 0.1;  // no step above this after a stall

    // Called by the engine at the start of a frame with the real time since the last frame.
    void advance(double realStep);
    // A replayed game takes up the clock where the game it replays had it, to the last bit.
    void restore(long frames, double seconds) {
        frames_ = frames;
        sinceStart_ = seconds;
    }
    // A scene load restarts the scene clock.
    void resetSceneClock() { sinceSceneLoad_ = 0.0; }

    float deltaTime() const { return static_cast<float>(delta_); }
    double deltaTimeExact() const { return delta_; }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double unscaledDeltaTimeExact() const { return unscaledDelta_; }
    float time() const { return static_cast<float>(sinceStart_); }
    double timeExact() const { return sinceStart_; }
    float timeSinceSceneLoad() const { return static_cast<float>(sinceSceneLoad_); }
    double timeSinceSceneLoadExact() const { return sinceSceneLoad_; }
    long frameCount() const { return frames_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Screen sleep time-out: -1 never sleep, -2 the system setting (phones read it).
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int value) { sleepTimeout_ = value; }
    // Today in UTC as the front-end gives it; the same all through a run.
    const CalendarDate& today() const { return today_; }
    void setToday(const CalendarDate& day) { today_ = day; }

private:
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double sinceStart_ = 0.0;
    double sinceSceneLoad_ = 0.0;
    long frames_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = -2;
    CalendarDate today_;
};

}  // namespace platform
