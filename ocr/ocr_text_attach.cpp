/*
 * Compares the two paths as files, not as strings, so one text reached by two names is not copied
 * onto itself.
 */
#include "ocr/ocr_text_attach.h"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"

TextAttachResult AttachOcrTextToPage(const std::string& ocrText, const std::string& pageText) {
    std::error_code error;
    // A page without a text yet gives false or an error, and both go on to the copy.
    if (std::filesystem::equivalent(ocrText, pageText, error) && !error)
        return TextAttachResult::SameFile;
    return platform::CopyFileAtomically(ocrText, pageText) ? TextAttachResult::Attached
                                                           : TextAttachResult::CopyFailed;
}
