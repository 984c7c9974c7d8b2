// Named points inside the program's writes of several steps, where a test
// may end the process as a crash would (SIGKILL) to prove that no step
// leaves a folder half-changed. Inert unless the environment names a point.
#pragma once

#include <string_view>

namespace platform {

// Kills the process at once when the variable MB_CRASH_POINT, read on the
// first call, names `point`: "point" on its first pass, "point#n" on its
// n-th. Does nothing otherwise.
void CrashPoint(std::string_view point);

}  // namespace platform
