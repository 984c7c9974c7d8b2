// The captures that give documents the imaging control cannot read their
// thumbnails: the virtual printer's for PDF and office files, the
// renderer's for HTML pages. One pair serves each run of files.
#pragma once

#include "import/document_capture.h"
#include "import/html_capture.h"

struct ImportCaptures {
    PrinterCapture printer;
    HtmlCapture html;
    // Starts the printer capture of a file the run imports next; may be
    // empty.
    CaptureAhead printerAhead;
};
