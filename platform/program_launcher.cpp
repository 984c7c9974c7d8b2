/*
 * Runs a command through whichever launcher `installed` points to, at first one that starts an
 * outside process, waits for it and turns its final state into an outcome. ScopedProgramLauncher
 * swaps that pointer and restores it.
 */
#include "platform/program_launcher.h"

namespace platform {
namespace {

class OutsideLauncher final : public ProgramLauncher {
public:
    LaunchOutcome Run(const OutsideCommand& command) override {
        OutsideProcess process;
        if (!process.Start(command)) return LaunchOutcome::NotStarted;
        switch (process.Wait()) {
            case OutsideState::TimedOut:
                return LaunchOutcome::TimedOut;
            case OutsideState::Released:
                return LaunchOutcome::Released;
            case OutsideState::Exited:
                // Only here does the process's own result count; the other states decide the
                // outcome by themselves.
                return process.Succeeded() ? LaunchOutcome::Succeeded : LaunchOutcome::Failed;
            default:
                return LaunchOutcome::Failed;
        }
    }
};

OutsideLauncher outsideLauncher;
ProgramLauncher* installed = &outsideLauncher;

}  // namespace

LaunchOutcome RunProgram(const OutsideCommand& command) {
    return installed->Run(command);
}

ScopedProgramLauncher::ScopedProgramLauncher(ProgramLauncher& launcher) : previous_(installed) {
    // Only the address is kept, so the launcher must outlive this object, and nested scopes must
    // end in reverse order.
    installed = &launcher;
}

ScopedProgramLauncher::~ScopedProgramLauncher() {
    installed = previous_;
}

}  // namespace platform
