// The seam through which work that hands a file to an outside program (a
// print spooler, an office suite converting a document) runs it: to its end
// or its time-out, from an argument vector. The program runs it as an
// outside process; tests install a launcher that records the commands and
// answers as the program would.
#pragma once

#include "platform/outside_process.h"

namespace platform {

enum class LaunchOutcome {
    Succeeded,   // exited with status 0
    Failed,      // exited otherwise, or was killed
    TimedOut,    // still running at its time-out, and killed
    NotStarted,  // not an executable file, or could not be started
    Released,    // release mode: still running at its time-out, let go
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Runs `command` and waits for its end or its time-out.
    virtual LaunchOutcome Run(const OutsideCommand& command) = 0;
};

// Runs `command` through the installed launcher (an outside process until
// one is installed).
LaunchOutcome RunProgram(const OutsideCommand& command);

// Installs `launcher` for the lifetime of this object and puts the previous
// one back afterwards.
class ScopedProgramLauncher {
public:
    explicit ScopedProgramLauncher(ProgramLauncher& launcher);
    ~ScopedProgramLauncher();
    ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
    ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

private:
    ProgramLauncher* previous_;
};

}  // namespace platform
