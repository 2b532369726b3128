#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ParseNumber.h"

namespace bunstack {

// Why `path`, given to `flag` as a file to write, can never be written: a folder, or a file in
// a folder that is not there. Empty when it may be.
inline std::string outputFileProblem(const std::string& flag, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return flag + " names a folder, not a file: " + path;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        return flag + " names a file in a folder that does not exist: " + path;
    }
    return {};
}

// A value never starts with "--": `--prefs --headless` forgot the store's path, and would
// otherwise run on a file named "--headless".
inline bool looksLikeAFlag(const std::string& value) {
    return value.starts_with("--");
}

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

    // False, with the error said, when the flag just read came before: which one would count?
    bool once() {
        if (seen_.insert(args_[flag_]).second) return true;
        error_ = args_[flag_] + " is given twice";
        return false;
    }

    // An empty value names nothing: an empty --prefs would mean the player's own store.
    std::optional<std::string> value() {
        if (next_ >= args_.size()) {
            error_ = args_[flag_] + " needs a value";
            return std::nullopt;
        }
        if (args_[next_].empty()) {
            error_ = args_[flag_] + " needs a value, got an empty one";
            return std::nullopt;
        }
        if (looksLikeAFlag(args_[next_])) {
            error_ = args_[flag_] + " needs a value, got the flag '" + args_[next_] + "'";
            return std::nullopt;
        }
        return args_[next_++];
    }

    // A file the run will write, refused at once if it never could be.
    std::optional<std::string> outputFile() {
        auto v = value();
        if (!v) return v;
        if (auto problem = outputFileProblem(args_[flag_], *v); !problem.empty()) {
            error_ = problem;
            return std::nullopt;
        }
        return v;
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
    std::set<std::string> seen_;
};

}  // namespace bunstack
