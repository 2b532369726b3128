#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The console log. Lines are part of the game's behaviour: each one is kept as written and handed
// to every sink as it arrives.
class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    void write(std::string_view line);
    // Sinks print the line (standard error, a file) or collect it.
    void addSink(Sink sink);
    void clearSinks();

    const std::vector<std::string>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }
    // Long runs keep only the newest lines in memory; sinks still get every line.
    void setKeepLimit(std::size_t limit) { keepLimit_ = limit; }

private:
    std::vector<std::string> lines_;
    std::vector<Sink> sinks_;
    std::size_t keepLimit_ = 100000;
};

}  // namespace platform
