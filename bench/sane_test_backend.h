// What the scanner benchmarks share: SANE with its test backend alone, in a
// configuration folder under the private HOME, behind the project's SANE
// manager.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/paths.h"

// Points SANE and the TWAIN library at them; `manager` is the manager
// library's path.
inline void UseSaneTestBackend(const char* manager) {
    const std::string sane = std::string(std::getenv("HOME")) + "/sane";
    std::filesystem::create_directory(sane);
    ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    ::setenv("MORTENAB_TWAIN_DSM", manager, 1);
    platform::WriteFileAtomically(platform::JoinPath(sane, "dll.conf"), "test\n");
    platform::WriteFileAtomically(platform::JoinPath(sane, "test.conf"), "");
}
