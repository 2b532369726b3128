#pragma once

#include "platform/PacerClock.h"

namespace platform {

// The machine's steady clock; sleeps with the operating system's timers.
class SteadyClock : public PacerClock {
public:
    double now() override;
    void sleepUntil(double when) override;
};

}  // namespace platform
