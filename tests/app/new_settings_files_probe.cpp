// Starts as the program does, reading the file creation mask first, then
// makes a new settings file with each of the program's two INI writers in
// the folder given: "MortenaB.conf" (the profile) and "info.ini" (a private
// profile file). Exits 0 when both were written.
#include <string>

#include "app/core/profile_store.h"
#include "platform/atomic_file.h"
#include "platform/private_profile.h"

int main(int argc, char** argv) {
    platform::FileCreationMask();
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    ProfileStore profile(folder + "/MortenaB.conf");
    profile.WriteInt("StartCount", 1);
    const bool profileWritten = profile.Sync();
    const bool iniWritten =
        platform::profile::WriteString("CleanUp", "Done", "1", folder + "/info.ini");
    return profileWritten && iniWritten ? 0 : 1;
}
