// Importing a list of files dropped on a folder (or named on a command
// line) into that folder, one document per file, with the import progress
// dialog telling which file of how many is imported.
#pragma once

#include <string>
#include <vector>

class CFB3Doc;
class ImportProgress;

// Imports each of `paths` into `folder` (ending in "/") through the
// document's import, in the order given. A path that does not exist is
// reported and skipped; the first folder of the list is reported, later ones
// are skipped silently; an import that stops (a cancel, an error) ends the
// list, and the documents imported before it stay.
void ImportDroppedFileList(CFB3Doc& document, ImportProgress& progress,
                           const std::vector<std::string>& paths, const std::string& folder);
