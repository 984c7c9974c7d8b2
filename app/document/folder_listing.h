// The folders the folder tree lists below a folder: real folders (never a
// link), not hidden (a name starting with "."), and neither the program
// folder, a system folder nor inside one. A folder that holds the program or
// a system folder is listed.
#pragma once

#include <string>
#include <vector>

// The names of the listable folders in `folder`, ordered by their names with
// ASCII letters upper-cased, ties by the names themselves.
std::vector<std::string> ListableSubfolders(const std::string& folder);

// True when `folder` holds a listable folder.
bool HasSubfolders(const std::string& folder);
