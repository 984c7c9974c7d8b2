/*
 * Appends to the whole image name, so "a.bmp" gives "a.bmp.TXT", and reports the write's outcome
 * as a number.
 */
#include "ocr/ocr_text_file.h"

#include <cerrno>

#include "platform/atomic_file.h"

namespace ocr {

std::string OcrTextFileResult::Message() const {
    return "テキストファイル「" + path + "」を作成できませんでした。";
}

std::string OcrTextFilePath(const std::string& imagePath) {
    return imagePath + ".TXT";
}

OcrTextFileResult WriteOcrTextFile(const std::string& imagePath, std::string_view text) {
    OcrTextFileResult result{.path = OcrTextFilePath(imagePath)};
    // A failure that set no errno becomes EIO; with 0 left, ok() would report success.
    if (!platform::WriteFileAtomically(result.path, text, &result.errorNumber) &&
        result.errorNumber == 0)
        result.errorNumber = EIO;
    return result;
}

}  // namespace ocr
