/*
 * Runs pdfinfo and pdftotext on a written file and reduces their output to strings a test can
 * compare. A nonzero exit code becomes a marker string, so the caller's own comparison reports it.
 */
#include "tests/ocr/pdf_reading.h"

#include <algorithm>
#include <cctype>

#include "tests/ocr/pdf_fixtures.h"
#include "tests/support/test_environment.h"

namespace ocr_testing {

namespace {

// Taking unsigned char keeps UTF-8 bytes from 0x80 up out of the negative range, for which isspace
// is undefined.
bool IsBlank(unsigned char c) {
    return std::isspace(c) != 0;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return std::string(std::find_if_not(text.begin(), text.end(), IsBlank), text.end());
}

}  // namespace

std::string PdfInfoField(const std::string& pdfinfoOutput, const std::string& field) {
    for (const std::string& line : testing_support::Lines(pdfinfoOutput)) {
        // The colon belongs to the match, so asking for "Page" does not find "Pages:".
        if (line.starts_with(field + ":")) return Trimmed(line.substr(field.size() + 1));
    }
    return "<none>";
}

std::string PdfInfo(const std::string& pdf, const std::string& field) {
    const pdf_testing::ToolRun run = pdf_testing::RunTool({"pdfinfo", "-enc", "UTF-8", pdf});
    return run.exitCode == 0 ? PdfInfoField(run.out, field) : "<none>";
}

std::string PdfPageText(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    pdf_testing::ToolRun run =
        pdf_testing::RunTool({"pdftotext", "-f", number, "-l", number, "-enc", "UTF-8", pdf, "-"});
    if (run.exitCode != 0) return "<failed>";
    std::erase_if(run.out, IsBlank);
    return run.out;
}

}  // namespace ocr_testing
