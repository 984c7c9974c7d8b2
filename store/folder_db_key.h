// The key of every folder database, of the template they are copied from and
// of the search database's links to them: the folder-database password
// setting, turned into a raw key once per run. The setting is "Password" in
// section "FolderDatabase" of "db/folderdb.ini" in the program folder, beside
// the template made with it (a database opens only with the password it was
// made with, so the setting belongs to the installation, not to a user);
// without it the built-in default applies. The password is never logged or
// shown.
#pragma once

#include <string>

#include "store/database_key.h"
#include "store/key_derivation.h"

// The setting's value, for the rare caller that must hand the password itself
// to another program (a shell check); never log or show it.
std::string FolderDbPassword();

// The key, derived once: by the derivation started in advance (waiting for
// it), else on first use. The program folder must be fixed by then.
const DatabaseKey& FolderDbKey();

// The run's derivation of the key. The program starts it as soon as the
// program folder is fixed, so that the first open finds the key ready or
// waits for it there, and joins it on the way out.
KeyDerivation& FolderDbKeyDerivation();
