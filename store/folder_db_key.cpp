#include "store/folder_db_key.h"

#include <array>
#include <string>

#include "platform/paths.h"
#include "platform/private_profile.h"
#include "store/known_folders.h"

namespace {

// The built-in default password, kept out of the plain text of the sources
// and of the program's strings (each byte XOR 0x5A). This hides nothing from
// a determined reader; it keeps the value from being copied around.
constexpr std::array<unsigned char, 12> kMaskedDefault = {0x2a, 0x3f, 0x37, 0x3b, 0x3c, 0x35,
                                                          0x36, 0x2f, 0x62, 0x6e, 0x6c, 0x68};
constexpr unsigned char kMask = 0x5A;

std::string DefaultPassword() {
    std::string password;
    for (unsigned char masked : kMaskedDefault)
        password += static_cast<char>(masked ^ kMask);
    return password;
}

}  // namespace

std::string FolderDbPassword() {
    const std::string defaultPassword = DefaultPassword();
    if (ProgramFolder().empty()) return defaultPassword;
    return platform::profile::GetString("FolderDatabase", "Password", defaultPassword,
                                        platform::JoinPath(ProgramFolder(), "db/folderdb.ini"));
}

const DatabaseKey& FolderDbKey() {
    static const DatabaseKey key = DatabaseKey::Derive(FolderDbPassword());
    return key;
}
