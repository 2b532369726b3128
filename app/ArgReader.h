#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ParseNumber.h"

namespace bunstack {

// Walks a sub-command's arguments: each flag, the value after it, and numbers within their
// limits. A problem is written to `error` in one line naming the flag.
class ArgReader {
public:
    ArgReader(const std::vector<std::string>& args, std::string& error)
        : args_(args), error_(error) {}

    bool more() const { return next_ < args_.size(); }
    const std::string& flag() {
        flag_ = next_;
        return args_[next_++];
    }

    std::optional<std::string> value() {
        if (next_ >= args_.size()) {
            error_ = args_[flag_] + " needs a value";
            return std::nullopt;
        }
        return args_[next_++];
    }

    template <class T, class Least, class Most>
    bool number(T& out, Least least, Most most, const char* what) {
        const auto v = value();
        if (!v) return false;
        if (!parseNumber(*v, out) || out < least || out > most) {
            error_ = args_[flag_] + " needs " + what + ", got '" + *v + "'";
            return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    std::size_t next_ = 0;
    std::size_t flag_ = 0;
};

}  // namespace bunstack
