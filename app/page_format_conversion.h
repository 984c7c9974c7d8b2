// The hidden conversion of a page image's file format: the user chooses the
// format, depth and compression in the convert dialog, and the page file is
// loaded and saved anew through the document's imaging control, keeping its
// name and extension. A failed save leaves the file as it was and is
// reported; after a conversion the document's cell reads its picture again.
#pragma once

class CFB3Doc;
class CThumbnailPane;

// Converts the page shown by holder entry `index` of the document's
// thumbnail pane.
void ConvertPageImageFormat(CFB3Doc& document, CThumbnailPane& pane, int index);
