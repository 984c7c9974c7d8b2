/*
 * Runs an opener on an existing path and turns the way it ended into an outcome. The opener runs
 * in release mode, so leaving this function does not kill a program it has become. The call blocks
 * until the opener ends or its limit passes.
 */
#include "platform/open_with_associated_program.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "platform/outside_process.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

// The opener's exit statuses for a missing file and for a type no program
// takes.
constexpr int kOpenerFileNotFound = 2;
constexpr int kOpenerNoProgram = 3;
// How long the opener may run before it is taken for the program it
// started.
constexpr std::chrono::milliseconds kOpenerLimit = 3s;

struct Opener {
    std::string program;
    std::chrono::milliseconds limit;
};

std::optional<Opener>& FakeOpener() {
    static std::optional<Opener> fake;
    return fake;
}

Opener CurrentOpener() {
    if (FakeOpener()) return *FakeOpener();
    return {FindProgram("xdg-open"), kOpenerLimit};
}

}  // namespace

OpenOutcome OpenWithAssociatedProgram(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return OpenOutcome::FileNotFound;
    // When xdg-open is not found the program is empty, which Start refuses, so the outcome is
    // Failed.
    const Opener opener = CurrentOpener();
    OutsideProcess process;
    if (!process.Start({.program = opener.program,
                        .arguments = {path},
                        .timeout = opener.limit,
                        .release = true}))
        return OpenOutcome::Failed;
    if (process.Wait() == OutsideState::Released || process.Succeeded())
        return OpenOutcome::Started;
    if (process.State() != OutsideState::Exited) return OpenOutcome::Failed;
    // An opener ended by a signal is Exited too, with code -1, and takes the default.
    switch (process.ExitCode()) {
        case kOpenerFileNotFound:
            return OpenOutcome::FileNotFound;
        case kOpenerNoProgram:
            return OpenOutcome::NoProgramForType;
        default:
            return OpenOutcome::Failed;
    }
}

ScopedAssociatedOpener::ScopedAssociatedOpener(std::string opener,
                                               std::chrono::milliseconds limit) {
    // There is one slot: a second override replaces the first, and destroying either one returns
    // to the desktop's opener.
    FakeOpener() = Opener{std::move(opener), limit};
}

ScopedAssociatedOpener::~ScopedAssociatedOpener() {
    FakeOpener().reset();
}

}  // namespace platform
