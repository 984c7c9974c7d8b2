// Deleting documents from their folders: every page file of a stack, or an
// item's file, with its attached text, to the user's trash or for good, and
// then the document's records. The thumbnail pane and the list pane run it
// on their selections, one element at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ThumbnailRecords;
struct ItemEntry;

namespace document_deletion {

// Asks before a selection is deleted: with nothing selected a notice, else
// the question for the trash, or for deleting for good when Shift is held
// as it is asked. Whether the files go for good; none when nothing is to be
// done.
std::optional<bool> AskDeletion(bool anySelected);

// What deleting one element came to.
enum class Deletion {
    Deleted,  // its files and records are gone
    Kept,     // a file was refused, or its records could not be removed
    NotRead,  // its records could not be read: nothing was touched
};

// Deletes the element's files that exist, to the trash or for good, then
// its records. A file that the trash or the delete refused is added to
// `refused` and the element keeps its records; a record that cannot be
// read ends the deletion before any file is touched. Failures of the
// records are told where the records tell them.
Deletion DeleteDocument(ThumbnailRecords& records, const ItemEntry& entry, bool permanent,
                        std::vector<std::string>& refused);

// Names the files that could not be deleted in one message; nothing when
// there are none.
void ReportRefusedFiles(const std::vector<std::string>& refused);

}  // namespace document_deletion
