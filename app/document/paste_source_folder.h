// The folder a pasted document is to be copied from, as the clipboard names
// it. Any program may have written the clipboard, so the name is trusted
// only when it is plainly a document folder of this system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The canonical path (no trailing "/") of `folder` when it is absolute,
// has no "." or ".." steps and no empty ones, and names an existing folder
// whose database "info.mdb" is a plain file (no link, no device); nothing
// otherwise.
std::optional<std::string> PasteSourceFolder(std::string_view folder);
