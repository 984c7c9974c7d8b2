#include "store/folder_db_key.h"

#include <string>

#include "platform/paths.h"
#include "platform/private_profile.h"
#include "store/known_folders.h"

namespace {

// The setting's default: the password every folder database of the program
// has been made with unless the installation sets another.
constexpr std::string_view kDefaultPassword = "pemafolu8462";

}  // namespace

std::string FolderDbPassword() {
    if (ProgramFolder().empty()) return std::string(kDefaultPassword);
    return platform::profile::GetString("FolderDatabase", "Password", kDefaultPassword,
                                        platform::JoinPath(ProgramFolder(), "db/folderdb.ini"));
}

const DatabaseKey& FolderDbKey() {
    return FolderDbKeyDerivation().Key();
}

KeyDerivation& FolderDbKeyDerivation() {
    static KeyDerivation derivation(FolderDbPassword);
    return derivation;
}
