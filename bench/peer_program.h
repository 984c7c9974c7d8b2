// Runs peer programs of a benchmark (found on PATH) with their arguments:
// one and waits for it, or starts several to run at once and waits for
// them afterwards.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// The started program's process id; 0 when it could not start.
inline pid_t StartPeerProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    return ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : 0;
}

// Waits for a started program; false when it did not start or not succeed.
inline bool WaitPeerProgram(pid_t child) {
    int status = 0;
    return child != 0 && ::waitpid(child, &status, 0) == child && status == 0;
}

inline bool RunPeerProgram(std::vector<std::string> arguments) {
    return WaitPeerProgram(StartPeerProgram(std::move(arguments)));
}
