// The two folders every part of the program joins names to, fixed once at
// start-up: the program folder (read-only inputs beside the executable, see
// store/known_folders.h) and the per-user data folder. Both end in "/".
#pragma once

#include <string>
#include <string_view>

// The per-user data folder; empty until InitAppFolders has made it.
const std::string& DataFolder();

// Sets the program folder from the executable's place and makes the data
// folder (mode 0700) when missing. False when the data folder cannot be made;
// DataFolder() then stays empty.
bool InitAppFolders(std::string_view executablePath);
