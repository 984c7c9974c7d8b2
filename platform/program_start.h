// The moment the running program started, so that files a process of the
// program left behind before it can be told from the files of this one.
#pragma once

#include <ctime>

namespace platform {

// Taken as the program's static objects are made, before main.
const timespec& ProgramStart();

}  // namespace platform
