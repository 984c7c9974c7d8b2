// Readying a folder to take documents: its database checked, and made from
// the program's template when the folder has none yet.
#pragma once

#include <string>

class CFB3Doc;

// Checks the folder's database (no trailing "/") and makes one from the
// template when it has none; false when the folder cannot be used (the
// user was told).
bool PrepareFolderDatabase(CFB3Doc& document, const std::string& folderPath);
