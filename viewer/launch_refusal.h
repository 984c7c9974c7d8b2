// Opening a page the viewer cannot show with the program the desktop
// associates with its type, and the message when that does not happen.
// A program file (executable, a script, a desktop launcher) is never
// opened: the viewer offers to show a document, not to run one.
#pragma once

#include <optional>
#include <string>

namespace viewer {

// True when the file at `path` is a program: a file with an execute
// permission, a desktop launcher, or a file of an executable type.
bool IsProgramFile(const std::string& path);

// Opens the file at `path` with its program; nothing when that program
// started, else the message that tells why not.
std::optional<std::string> LaunchRefusal(const std::string& path);

}  // namespace viewer
