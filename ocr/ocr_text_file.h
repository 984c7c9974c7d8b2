// The text file of a recognised page: the page image's path with ".TXT"
// appended, holding exactly the text (UTF-8, lines ended by CR LF as the
// recognition gives them), written atomically. Every OCR output of the
// program writes through here, so that a failure reaches its caller as a
// value it can show.
#pragma once

#include <string>
#include <string_view>

namespace ocr {

struct OcrTextFileResult {
    std::string path;     // the ".TXT" file
    int errorNumber = 0;  // 0: written; else the errno of the failing step

    bool ok() const { return errorNumber == 0; }
    // The message that tells the user the file could not be written.
    std::string Message() const;
};

// The ".TXT" file of the page image `imagePath`.
std::string OcrTextFilePath(const std::string& imagePath);

// Replaces (or creates) the ".TXT" file of `imagePath` with `text`, byte for
// byte; a failed write leaves an existing file as it was.
OcrTextFileResult WriteOcrTextFile(const std::string& imagePath, std::string_view text);

}  // namespace ocr
