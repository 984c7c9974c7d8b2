// Runs peer programs of a benchmark (found on PATH) with their arguments:
// one and waits for it, or starts several to run at once and waits for
// them afterwards.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// The started program's process id; 0 when it could not start. A quiet
// program's standard output goes to /dev/null.
inline pid_t StartPeerProgram(std::vector<std::string> arguments, bool quiet = false) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (quiet) {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    const bool started =
        ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    return started ? child : 0;
}

// Waits for a started program; false when it did not start or not succeed.
inline bool WaitPeerProgram(pid_t child) {
    int status = 0;
    return child != 0 && ::waitpid(child, &status, 0) == child && status == 0;
}

inline bool RunPeerProgram(std::vector<std::string> arguments, bool quiet = false) {
    return WaitPeerProgram(StartPeerProgram(std::move(arguments), quiet));
}
