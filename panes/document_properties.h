// The properties of a pane's document, edited in their dialog and stored:
// a single item's words and official date, or a document's official date
// and its pages' words and dates. Both panes run them, in folder mode and
// in hit mode, through the records they show; the entry's dates follow
// what is stored. Failures are shown to the user.
#pragma once

#include <cstdint>

class QWidget;
class ThumbnailRecords;
struct ItemEntry;

namespace document_properties {

enum class Ending {
    NotRead,    // the records could not be read: no dialog ran
    Stored,     // OK: the edits and today's dates are stored
    Cancelled,  // Cancel: only today is stored as the last reference
};

// `today` is yyyymmdd. The dialog's owner is `parent`.
Ending EditItemProperties(ThumbnailRecords& records, ItemEntry& entry, QWidget* parent,
                          std::int32_t today);
Ending EditStackProperties(ThumbnailRecords& records, ItemEntry& entry, QWidget* parent,
                           std::int32_t today);

}  // namespace document_properties
