#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct ProgramResult {
    int code = -1;
    std::string out;  // standard output and standard error together
};

// Runs the bunstack program with the given arguments (quoted by the caller as needed).
inline ProgramResult runProgram(const std::string& args) {
    ProgramResult r;
    const std::string cmd = std::string("'") + BUNSTACK_BINARY + "' " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe))
        r.out += buf.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
