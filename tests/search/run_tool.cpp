/*
 * Starts a program directly with its standard streams redirected to files, waits for it and turns
 * its wait status into an exit code.
 */
#include "tests/search/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace search_testing {

int RunTool(std::vector<std::string> arguments, const std::string& input, const std::string& output,
            const std::string& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, a copy owned by this call, so they stay
    // valid until the child is started. The first string names the program, so the list must not
    // be empty.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // The wait runs only after a successful start; otherwise `child` names no process.
    const bool ran =
        ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
        ::waitpid(child, &status, 0) == child;
    posix_spawn_file_actions_destroy(&actions);
    // A child ended by a signal has no exit status and gives -1, like one that never started.
    return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace search_testing
