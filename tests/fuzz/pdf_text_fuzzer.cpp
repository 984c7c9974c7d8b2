// Feeds any bytes to the PDF reader as a whole file. The text it writes is
// always valid UTF-8.

#include <cstddef>
#include <cstdint>

#include "platform/utf8.h"
#include "search/pdf_text.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    fuzzing::Require(in != nullptr);
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.append(buffer, got);
    std::fclose(in);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("pdf-text");
    const std::string pdf = folder.File("fuzzed.pdf");
    const std::string text = folder.File("fuzzed.txt");
    fuzzing::WriteFile(pdf, data, size);
    fuzzing::Require(search::ExtractPdfText(pdf, text));
    fuzzing::Require(platform::IsValidUtf8(ReadWhole(text)));
    return 0;
}
