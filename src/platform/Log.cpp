/*
 * Stores each line, then passes the stored text to the sinks in the order they were added.
 */
#include "platform/Log.h"

namespace platform {

void Log::write(std::string_view line) {
    // Dropping the older half at once keeps most writes free of shifting.
    if (lines_.size() >= keepLimit_ && !lines_.empty()) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() / 2));
    }
    lines_.emplace_back(line);
    for (const auto& sink : sinks_)
        sink(lines_.back());
}

void Log::addSink(Sink sink) {
    sinks_.push_back(std::move(sink));
}

void Log::clearSinks() {
    sinks_.clear();
}

}  // namespace platform
