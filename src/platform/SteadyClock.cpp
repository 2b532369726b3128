/*
 * Gives the steady clock's time as seconds in a double and turns such a value back into a time
 * point, so deadlines must be built from now().
 */
#include "platform/SteadyClock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
using Seconds = std::chrono::duration<double>;
}

double SteadyClock::now() {
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyClock::sleepUntil(double when) {
    const auto at = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(when)));
    std::this_thread::sleep_until(at);
}

}  // namespace platform
