// Opens a file with the program the desktop associates with its type, through
// the desktop's opener (xdg-open) run from an argument vector. The opener
// may keep running as the program it started: one still running after a
// short time counts as started and is let go. Tests put a fake opener in
// its place.
#pragma once

#include <chrono>
#include <string>

namespace platform {

enum class OpenOutcome {
    Started,
    FileNotFound,      // the file (or its folder) does not exist
    NoProgramForType,  // the desktop knows no program for the file's type
    Failed,            // the opener is missing or failed otherwise
};

OpenOutcome OpenWithAssociatedProgram(const std::string& path);

// While one lives, OpenWithAssociatedProgram runs `opener` (an absolute
// path) instead of the desktop's, let go after `limit`.
class ScopedAssociatedOpener {
public:
    ScopedAssociatedOpener(std::string opener, std::chrono::milliseconds limit);
    ~ScopedAssociatedOpener();
    ScopedAssociatedOpener(const ScopedAssociatedOpener&) = delete;
    ScopedAssociatedOpener& operator=(const ScopedAssociatedOpener&) = delete;
};

}  // namespace platform
