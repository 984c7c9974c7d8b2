// Registering the pages a scan left in the scan output folder as one new
// document of the current folder: the work behind the document's
// RegisterScannedImages. Pages that could not be imported are never lost:
// they are moved to a dated rescue folder before the scan output folder is
// emptied, and the user is told where.
#pragma once

#include <string>

#include "app/core/work_folders.h"
#include "import/files/import_captures.h"

class CFB3Doc;

// As ImportService::RegisterScannedImages says; `captures` as the file
// import takes them.
void RegisterScanOutput(CFB3Doc& document, const ImportCaptures& captures);
