// Decides whether a file can be imported or registered and what it becomes:
// its class word (import_class.h), from whether it can be read, whether it is
// an OLE compound file, and then its extension, its first bytes, or whether
// the imaging control reads it as a page image.
#pragma once

#include <optional>
#include <string>

#include "import/import_class.h"

namespace imaging {
class ImagingControl;
}

// The class word of the file at `path`, found with the help of `control`
// (whose file facts it changes); nothing when the file is refused: it cannot
// be read ("ファイルを開けませんでした。...") or is a damaged compound file
// ("ファイルが不正です。..."), the message shown when `showMessages` is set.
std::optional<ImportClass> ClassifyFile(imaging::ImagingControl& control, const std::string& path,
                                        bool showMessages);

// kRaster when the control reads the file as one of the formats the import
// takes as page images (never for a name ending in ".pdf"), else 0.
ImportClass IsLeadRaster(imaging::ImagingControl& control, const std::string& path);
