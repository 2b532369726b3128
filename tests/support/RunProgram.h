#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Under node (the web build's tests) no other process can be started: the tests that run the
// program are skipped there.
#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "needs another process, which node cannot start"
#else
#define SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#endif

namespace testsupport {

struct ProgramResult {
    int code = -1;
    std::string out;  // standard output and standard error together
};

// Runs the bunstack program with the given arguments (quoted by the caller as needed), with
// `environment` (NAME=VALUE words) set for it.
inline ProgramResult runProgramWith(const std::string& environment, const std::string& args) {
    ProgramResult r;
    const std::string cmd =
        environment + " '" + std::string(BUNSTACK_BINARY) + "' " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe))
        r.out += buf.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline ProgramResult runProgram(const std::string& args) {
    return runProgramWith("", args);
}

}  // namespace testsupport
