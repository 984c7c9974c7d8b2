// Opening a document of the current folder from a pane: an image page in
// the viewer, any other file with the program the desktop associates with
// its type, after which its last-referenced dates become today. The
// thumbnail pane and the list pane open their elements through it.
#pragma once

class PaneHost;
class ThumbnailRecords;

namespace document_opening {

// Opens holder entry `index` (a stack's shown page, or the item): nothing
// when its folder cannot be made current; a record that cannot be read,
// and a file that could not be opened, are told.
void OpenDocument(ThumbnailRecords& records, PaneHost& host, int index);

}  // namespace document_opening
