#pragma once

namespace platform {

// The clock a frame pacer reads and sleeps on: the front-end's steady clock, or a test's.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    // Seconds on a steady clock (any origin).
    virtual double now() = 0;
    // Returns at `when` on the same clock or a little after.
    virtual void sleepUntil(double when) = 0;
};

}  // namespace platform
