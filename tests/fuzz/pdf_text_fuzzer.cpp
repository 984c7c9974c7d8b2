// Feeds any bytes to the PDF reader as a whole file. The text it writes is
// always valid UTF-8.

#include <cstddef>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/utf8.h"
#include "search/pdf_text.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("pdf-text");
    const std::string pdf = folder.File("fuzzed.pdf");
    const std::string text = folder.File("fuzzed.txt");
    fuzzing::WriteFile(pdf, data, size);
    fuzzing::Require(search::ExtractPdfText(pdf, text));
    const auto written = platform::ReadFileBytes(text);
    fuzzing::Require(written && platform::IsValidUtf8(*written));
    return 0;
}
