// Importing a list of files dropped on a folder (or named on a command
// line) into that folder, one document per file, with the import progress
// dialog telling which file of how many is imported.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/document/import_service.h"
#include "import/files/import_captures.h"

class CFB3Doc;
class ImportProgress;

// Imports each of `paths` into `folder` (ending in "/"), in the order given;
// `captures` make the pictures of documents for their thumbnails.
// A path that is not UTF-8 is refused with its name shown and skipped, as
// is a path that does not exist; the first folder of
// the list is reported, later ones are skipped silently; an import that
// stops (a cancel, an error) ends the list, and the documents imported
// before it stay. The first file that finds the folder full ends the list
// with one message that says how many files were not imported; they stay
// where they are. With a `dropPoint` (content coordinates of the pane), the
// k-th file imported is placed 20 k pixels right of and below it, lifted by
// 40 pixels, never at a negative coordinate.
void ImportDroppedFileList(CFB3Doc& document, const ImportCaptures& captures,
                           ImportProgress& progress, const std::vector<std::string>& paths,
                           const std::string& folder,
                           const std::optional<PanePoint>& dropPoint = std::nullopt);
