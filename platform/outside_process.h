// Runs an outside program (a page renderer, a document converter) as a child
// process: started from an argument vector, never through a shell, in a
// process group of its own, its standard streams on /dev/null, optionally
// with a private HOME and temporary folder; ended by its time-out or by a cancel, which kill the
// whole group. The object owns the child: whatever still runs when it goes
// is killed, and every child is reaped. In release mode, for programs that
// may stay running as what they started (a desktop's file opener), a child
// still running at its time-out is let go instead, and a child that ends
// leaves what it started running; a cancel still kills the group.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The absolute path of the executable file `name` in one of the folders of
// PATH; empty when there is none.
std::string FindProgram(std::string_view name);

struct OutsideCommand {
    std::string program;                 // absolute path of the executable
    std::vector<std::string> arguments;  // after the program's own name
    std::string home;                    // the child's HOME; empty keeps ours
    std::chrono::milliseconds timeout{30000};
    std::string tempDir;   // the child's TMPDIR; empty keeps ours
    bool release = false;  // release mode (above)
};

enum class OutsideState {
    NotStarted,
    Running,
    Exited,    // ended by itself; ExitCode tells how
    TimedOut,  // killed when its time was up
    Killed,    // killed on request
    Released,  // release mode: still running at its time-out, let go
};

class OutsideProcess {
public:
    OutsideProcess() = default;
    ~OutsideProcess();
    OutsideProcess(const OutsideProcess&) = delete;
    OutsideProcess& operator=(const OutsideProcess&) = delete;

    // Starts the program; false, with nothing running, when it is not an
    // absolute path to an executable file or cannot be started. A child
    // still running from an earlier start is killed first.
    bool Start(const OutsideCommand& command);
    // The state now, without waiting; a child past its time-out is killed.
    OutsideState Poll();
    // Waits until the child ends or its time is up.
    OutsideState Wait();
    // Kills the child's process group and reaps the child.
    void Kill();

    OutsideState State() const { return state_; }
    // The exit status of a child that exited by itself; -1 for one ended by
    // a signal.
    int ExitCode() const { return exitCode_; }
    // Exited with status 0.
    bool Succeeded() const { return state_ == OutsideState::Exited && exitCode_ == 0; }
    // A descriptor that becomes readable once the running child has ended,
    // for an event loop to wait on before it polls; -1 when none is running
    // or the system offers none. It stays the object's, valid until the next
    // Poll, Kill or Start.
    int EndDescriptor() const { return endDescriptor_; }

private:
    void KillGroup(OutsideState state);
    // Lets the running child go; it is reaped in the background.
    void Release();
    void Reaped(int status);
    // The child is gone: its pid and descriptor are let go.
    void Forget();

    pid_t pid_ = -1;
    int endDescriptor_ = -1;
    OutsideState state_ = OutsideState::NotStarted;
    int exitCode_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    bool release_ = false;
};

}  // namespace platform
