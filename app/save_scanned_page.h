// Writing one scanned page, a packed DIB in a global memory block, as a
// Windows BMP file: the DIB's header and colour table copied, the rows
// padded to 4 bytes and stored bottom-up. The file appears under its name
// only when it is complete.
#pragma once

#include <string>

// How the rows of the block are read: with "NewTWAIN" set every source row
// is the padded row; otherwise its length is the image-size field divided by
// the height, or, when that field is 0, the pixel bytes of the block divided
// by the height.
enum class SourceRows { FromHeader, Padded };

enum class PageSave {
    Written,
    NoPage,      // a null block: nothing written
    Refused,     // the block is no page the writer can read: nothing written
    NotWritten,  // the file could not be made or written: nothing left
};

struct PageSaveResult {
    PageSave status = PageSave::NoPage;
    // Why the page was refused or not written, for the user.
    std::string reason;
};

PageSaveResult SaveScannedPage(const std::string& path, const void* block, SourceRows rows);
