// Small PDF files made for the tests of the PDF text reader, the fuzzers'
// seeds and the benchmark: objects numbered from 1 in the order they are
// added, a cross-reference table with their offsets and a trailer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search_testing {

class PdfSample {
public:
    // Adds the object "N 0 obj", `body`, "endobj"; its number N.
    int Add(std::string_view body);
    // Adds a stream object with the dictionary entries `entries` and its
    // /Length; its number.
    int AddStream(std::string_view entries, std::string_view data);
    // The file; the trailer names object `root` as the catalogue and
    // `info` (when not 0) as the document information.
    std::string Bytes(int root, int info = 0) const;

private:
    std::vector<std::string> bodies_;
};

// A file of pages of text lines, each line a literal string of CP932 bytes
// shown in a Japanese font through the CP932 character map; no document
// information. The page contents are compressed when `compressed` is true.
std::string LiteralTextPdf(const std::vector<std::vector<std::string>>& pages,
                           bool compressed = false);

// The pages of the literal-string sample: ASCII and Japanese lines.
std::vector<std::vector<std::string>> SamplePages();

// The UTF-16 hex text the program's PDF writer gives a value: each unit
// high byte first, as four upper-case digits.
std::string HexOf(std::u16string_view text);

// One text line of a page as the program's PDF writer puts it into the
// page's content: marked content "/P" around the characters, each a hex
// string of its CP932 bytes (`hexCharacters`).
std::string MarkedTextLine(int mcid, const std::vector<std::string>& hexCharacters);

// A file with objects as the program's PDF writer writes them: the document
// information in UTF-16 behind a language escape (the values 作成, 変換,
// 題名, 件名, 作者, 鍵語), a typed structure element, and an uncompressed
// page content stream holding `content`.
std::string ProgramWriterPdf(const std::string& content);

// `data` compressed with zlib.
std::string Deflate(std::string_view data);

}  // namespace search_testing
