// Files that a run could not take in are never destroyed with the work
// folder they were handed over in: they move to a new rescue folder in the
// data folder's work area, named after the local date and time.
#pragma once

#include <string>

// Moves everything in `folder` into a new rescue folder and answers its
// path; empty when `folder` held nothing or no rescue folder could be made
// (the files then stay where they are).
std::string MoveIntoRescueFolder(const std::string& folder);
