// The text of an office document (a word-processor or spreadsheet file),
// taken by the office suite run headless with the capture's private profile
// into a temporary folder of its own, and written as UTF-8. The suite runs
// as an outside process with a time-out in its own process group; a cancel
// check handed in by the owner is polled while it runs, and a cancel kills
// the group. Owned by the full-text search driver.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "import/document_capture.h"

namespace search {

// Why no text was written; Written (0) is the one success.
enum class ExtractResult {
    Written = 0,
    NotInstalled,  // the office suite is not installed
    UnknownKind,   // an extension the suite is not asked to read
    Failed,        // not started, a non-zero exit, no output or no UTF-8 text
    TimedOut,
    Cancelled,
};

struct TextExtractorSetup {
    // The suite in `officeConverter` (empty when not installed), its private
    // profile, the TMPDIR the temporary output folder is made in, and the
    // time-out of one conversion.
    CaptureTools tools;
    // Polled while the suite runs; true asks for a cancel. May be empty.
    std::function<bool()> cancelled;

    // The capture's profile and temporary folder; the suite counts as
    // installed when "soffice" is found on PATH.
    static TextExtractorSetup Installed();
};

// The `--convert-to` filter that gives the text of a document with the
// extension `extension` (ASCII case ignored); empty for any other kind.
std::string_view TextFilterFor(std::string_view extension);

class TextExtractor {
public:
    explicit TextExtractor(TextExtractorSetup setup);

    // Writes the text of `document`, whose kind is told by `extension`, to
    // `textPath` as UTF-8 without a byte-order mark. Anything but Written
    // means there is no text; `textPath` is then left as it was.
    ExtractResult Extract(const std::string& document, std::string_view extension,
                          const std::string& textPath) const;

private:
    ExtractResult Run(const platform::OutsideCommand& command) const;

    TextExtractorSetup setup_;
};

}  // namespace search
