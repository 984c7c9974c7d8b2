// Importing several files as one document: the work behind the document's
// ImportFiles. Each file is imported on its own (a text file attached to a
// page that became a single item), then the single items become one stack;
// the rows of every file and the stack are committed together.
#pragma once

#include <vector>

#include "app/document/import_service.h"
#include "import/files/import_captures.h"

class CFB3Doc;
class ImportProgress;

// As ImportService::ImportFiles says. An attached text is taken only by a
// plain file name with an extension of 1 to 8 valid bytes ("TXT" when it
// has none); the item records it only once the copy is in place.
// `captures` make the pictures of documents for their thumbnails.
RunOutcome ImportFileBatch(CFB3Doc& document, const ImportCaptures& captures,
                           const ImportBatch& batch, ImportProgress& progress, ObjectKey* key,
                           std::vector<ImportResult>* results);
