/*
 * Checks the PDF text reader at three levels: the strings of one content line, the inflating of
 * one stream, and the text written for a whole file. The whole-file cases build their input with
 * the PDF sample helpers and pass it through a temporary folder. The last test also compares the
 * results with qpdf, pdftotext and zlib-flate, which must be installed for it to pass.
 */
#include "search/pdf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/search/pdf_sample.h"
#include "tests/search/run_tool.h"
#include "tests/support/test_environment.h"

namespace {

using search::DecodePdfTextLine;
using search::ExtractPdfText;
using search::InflatePdfStream;
using search_testing::Deflate;
using search_testing::MarkedTextLine;
using search_testing::PdfSample;
using search_testing::ProgramWriterPdf;
using search_testing::RunTool;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::string Decode(std::string_view line) {
    std::string out;
    DecodePdfTextLine(out, line);
    return out;
}

std::string WithoutWhitespace(std::string text) {
    // The unsigned parameter keeps UTF-8 bytes above 127 from reaching isspace as negative values,
    // for which it is undefined.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

class PdfTextTest : public testing::Test {
protected:
    // The text ExtractPdfText writes for a file holding `bytes`.
    std::string Extract(const std::string& bytes) {
        const std::string pdf = folder_ / "in.pdf";
        WriteFile(pdf, bytes);
        return ExtractFile(pdf);
    }

    std::string ExtractFile(const std::string& pdf) {
        // Repeated calls in one test write to the same output file, so each extraction must
        // replace the earlier text.
        const std::string text = folder_ / "out.txt";
        EXPECT_TRUE(ExtractPdfText(pdf, text)) << pdf;
        return ReadFile(text);
    }

    TempDir folder_;
};

struct LineCase {
    const char* name;
    std::string_view line;
    std::string expected;
};

TEST(PdfTextLineTest, StringOperandsGiveTheirText) {
    // An odd last hex digit is the high half of a byte: "<414>" gives 41 and 40, "A@". The first
    // closing parenthesis ends a literal string even behind a backslash, so "(a\)b)" gives "a\".
    // CP932 bytes are decoded only after neighbouring strings are joined, which lets "<93><FA>"
    // form one character. A UTF-16 string starts with its byte order mark, and a language escape
    // behind the mark yields no text, even when it is cut short.
    const LineCase cases[] = {
        {"marked content with a UTF-16 string",
         "/P << /MCID 0 >>\rBDC\rBT\r<FEFF65E5672C> Tj\rET\rEMC\r", "\r\n日本"},
        {"language escape as the writer writes it", "<FEFF001B6A61001B65E5672C>", "日本"},
        {"language escape of one-byte units", "<FEFF001B006A0061001B65E5>", "日"},
        {"marked string of 4 bytes, its escape cut short", "<FEFF001B>", ""},
        {"marked string of 6 bytes, its escape never closed", "<FEFF001B6A61>", ""},
        {"hex digits", "<414243>", "ABC"},
        {"lower-case hex digits", "<6a6B>", "jk"},
        {"hex string with a blank inside", "<41 4243>", ""},
        {"odd number of hex digits", "<414>", "A@"},
        {"empty hex string", "<>", ""},
        {"literal string", "(Hello) Tj", "Hello"},
        {"backslash escapes nothing", "(a\\)b)", "a\\"},
        {"literal string holding angle brackets", "(<41>)", "<41>"},
        {"unfinished string", "(abc", ""},
        {"strings joined without separators", "(a)<62>(c)", "abc"},
        {"CP932 bytes", "<93FA967B>", "日本"},
        {"CP932 character split over two strings", "<93><FA>", "日"},
        {"CP932 bytes that start no character are dropped", "<4180FF42>", "AB"},
        {"zero byte dropped", "<410042>", "AB"},
        {"little-endian mark", "<FFFEE5652C67>", "日本"},
        {"surrogate pair", "<FEFFD83DDE00>", "\xF0\x9F\x98\x80"},
        {"lone surrogate and zero unit dropped", "<FEFFD83D0041000065E5>", "A日"},
        {"odd last byte of UTF-16 dropped", "<FEFF004100>", "A"},
        {"/P without a blank", "/P<</MCID 0>>", ""},
        {"each /P and blank is a line break", "/P (a) /P (b)", "\r\na\r\nb"},
    };
    for (const LineCase& row : cases)
        EXPECT_EQ(Decode(row.line), row.expected) << row.name;
}

TEST(PdfTextLineTest, TextIsAppended) {
    std::string out = "kept";
    DecodePdfTextLine(out, "(more)");
    EXPECT_EQ(out, "keptmore");
}

// `cap` is the largest inflated size accepted; no value in `expected` means the stream is refused
// as a whole.
struct InflateCase {
    const char* name;
    std::string data;
    std::size_t cap;
    std::optional<std::string> expected;
};

TEST(PdfInflateTest, StreamsInflateUpToTheCap) {
    const std::string big(200 * 1024, 'w');
    const std::string packed = Deflate("(abc)");
    // The cap is inclusive: 1000 bytes pass a cap of 1000, and 1001 give nothing rather than the
    // first 1000. Cutting five bytes removes the four-byte checksum and the last byte of
    // compressed data, so the stream never reaches its end and no partial text comes back. Bytes
    // behind a complete stream do no harm.
    const InflateCase cases[] = {
        {"whole stream", packed, search::kPdfStreamCap, "(abc)"},
        {"bytes after the stream's end", packed + "\r\n", search::kPdfStreamCap, "(abc)"},
        {"200 KB, past the first buffer", Deflate(big), search::kPdfStreamCap, big},
        {"exactly the cap", Deflate(std::string(1000, 'a')), 1000, std::string(1000, 'a')},
        {"one byte past the cap", Deflate(std::string(1001, 'a')), 1000, std::nullopt},
        {"cut short", packed.substr(0, packed.size() - 5), search::kPdfStreamCap, std::nullopt},
        {"damaged", "no zlib data", search::kPdfStreamCap, std::nullopt},
        {"empty", "", search::kPdfStreamCap, std::nullopt},
    };
    for (const InflateCase& row : cases)
        EXPECT_EQ(InflatePdfStream(row.data, row.cap), row.expected) << row.name;
}

struct FileCase {
    const char* name;
    std::string pdf;
    std::string expected;
};

std::vector<FileCase> FileCases() {
    std::vector<FileCase> cases;
    {
        PdfSample pdf;
        // Both streams hold a string that would give text, so a missing "hidden" shows that the
        // image was passed over.
        pdf.AddStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /Filter /FlateDecode",
                      Deflate("(hidden)"));
        pdf.AddStream("/Filter /FlateDecode", Deflate("BT (shown) Tj ET"));
        cases.push_back(
            {"an image is never inflated, a content stream is", pdf.Bytes(1), "shown\r\n"});
    }
    {
        PdfSample pdf;
        // Written with Add because AddStream puts the dictionary on a single line.
        pdf.Add("<<\n/Length 20\n/Filter /FlateDecode\n>>\nstream\n" + Deflate("(one)(two)") +
                "\nendstream");
        cases.push_back({"a dictionary over several lines", pdf.Bytes(1), "onetwo\r\n"});
    }
    {
        PdfSample pdf;
        // Values on one dictionary line are joined without a separator, while the writer's
        // dictionary in the next case has a line per key and gives a line break after each value.
        pdf.Add("<< /Title (x) /Author (y) >>");
        cases.push_back({"an Info dictionary on one line", pdf.Bytes(1, 1), "xy\r\n"});
    }
    // The blank line before "日本" comes from the "/P " of the marked content, which starts a new
    // line. The structure element's title "段落" must not appear: its /S key makes the reader skip
    // the object, while /Subject in the Info dictionary must not.
    cases.push_back({"the writer's Info keys all give their values, /Subject included",
                     ProgramWriterPdf(MarkedTextLine(0, {"93FA", "967B"})),
                     "作成\r\n変換\r\n題名\r\n件名\r\n作者\r\n鍵語\r\n\r\n日本\r\n"});
    {
        // Each character takes 18 bytes of content, "12 0 TD", CR, "<8C9F> Tj" and CR, so 4000 of
        // them make 72,000 bytes, more than the 65,536 of 64 KiB.
        const std::vector<std::string> dense(4000, "8C9F");
        std::string expected = "作成\r\n変換\r\n題名\r\n件名\r\n作者\r\n鍵語\r\n\r\n";
        for (int i = 0; i < 4000; ++i)
            expected += "検";
        cases.push_back({"a dense page's content stream past 64 KiB gives its text",
                         ProgramWriterPdf(MarkedTextLine(0, dense)), expected + "\r\n"});
    }
    {
        const std::string words(200 * 1024, 'q');
        PdfSample pdf;
        pdf.AddStream("/Filter /FlateDecode", Deflate("(" + words + ") Tj"));
        cases.push_back(
            {"a stream inflating to 200 KB gives its text", pdf.Bytes(1), words + "\r\n"});
    }
    {
        PdfSample pdf;
        // Both streams are uncompressed and hold complete strings, so only the dictionary keys can
        // keep their text out.
        pdf.AddStream("/Subtype /Form", "(form)");
        pdf.AddStream("/Name /X1", "(named)");
        cases.push_back({"other keys beginning /S or /N skip their object", pdf.Bytes(1), ""});
    }
    {
        PdfSample pdf;
        // The second object follows the finished file and breaks off inside its stream; the text
        // of the first must still come out.
        pdf.AddStream("", "(first)");
        cases.push_back({"a file ending inside a stream",
                         pdf.Bytes(1) + "2 0 obj\n<< /Length 90 >>\nstream\n(cut", "first\r\n"});
    }
    cases.push_back({"text outside any object is passed over",
                     "%PDF-1.4\n<< /Title (t) >>\nstream\n(free)\nendstream\n", ""});
    {
        PdfSample pdf;
        // The length is given because the constructor would otherwise stop at the zero byte: three
        // bytes, the zero and three more make 7.
        pdf.AddStream("", std::string("(a)\0(b)", 7));
        cases.push_back({"a stream's text ends at its first zero byte", pdf.Bytes(1), "a\r\n"});
    }
    return cases;
}

TEST_F(PdfTextTest, FilesGiveTheTextOfTheirInfoAndStreams) {
    for (const FileCase& row : FileCases()) {
        const std::string text = Extract(row.pdf);
        // Long texts are compared without printing them.
        if (row.expected.size() > 200)
            EXPECT_TRUE(text == row.expected) << row.name << ": " << text.size() << " bytes";
        else
            EXPECT_EQ(text, row.expected) << row.name;
    }
}

TEST_F(PdfTextTest, AStreamInflatingPastTheCapGivesNoText) {
    PdfSample pdf;
    // One byte past the cap once inflated. The stream is dropped without ending the extraction, so
    // the next object still gives "after".
    pdf.AddStream("/Filter /FlateDecode", Deflate(std::string(search::kPdfStreamCap + 1, '(')));
    pdf.AddStream("/Filter /FlateDecode", Deflate("(after)"));
    EXPECT_EQ(Extract(pdf.Bytes(1)), "after\r\n");
}

TEST_F(PdfTextTest, UnreadableFilesGiveFalseAndAnEmptyText) {
    const std::string text = folder_ / "out.txt";
    std::filesystem::create_directory(folder_ / "folder.pdf");
    for (const std::string& pdf : {folder_ / "missing.pdf", folder_ / "folder.pdf"}) {
        // Old content is put back before each attempt, so the check shows that a failed extraction
        // empties the output file instead of leaving stale text.
        WriteFile(text, "left from before");
        EXPECT_FALSE(ExtractPdfText(pdf, text)) << pdf;
        EXPECT_EQ(ReadFile(text), "") << pdf;
    }
    // A PDF of zero bytes can be read and counts as success with no text, unlike a missing file or
    // a directory. An output path that cannot be created gives false even though the PDF is
    // readable.
    WriteFile(folder_ / "empty.pdf", "");
    EXPECT_TRUE(ExtractPdfText(folder_ / "empty.pdf", text));
    EXPECT_EQ(ReadFile(text), "");
    EXPECT_FALSE(ExtractPdfText(folder_ / "empty.pdf", folder_ / "no/such/folder/out.txt"));
}

// The streams of a PDF file written by qpdf, each as the file holds it:
// the /Length bytes after the keyword's line.
std::vector<std::string> StreamsOf(const std::string& pdf) {
    std::vector<std::string> streams;
    for (std::size_t at = pdf.find(">>\nstream\n"); at != std::string::npos;
         at = pdf.find(">>\nstream\n", at + 1)) {
        // The nearest /Length before the keyword belongs to this stream's dictionary. It has to be
        // a direct number, as stoul reads digits up to the first other character.
        const std::size_t length = pdf.rfind("/Length ", at);
        if (length == std::string::npos) break;
        // The searched text is 10 bytes long, so the data starts at at + 10; "/Length " is 8, so
        // the number starts at length + 8.
        streams.push_back(pdf.substr(at + 10, std::stoul(pdf.substr(length + 8, 12))));
    }
    return streams;
}

TEST_F(PdfTextTest, ALiteralStringFileAndItsCompressedTwinGiveWhatPdftotextReads) {
    const std::string plain = folder_ / "plain.pdf";
    const std::string twin = folder_ / "twin.pdf";
    WriteFile(plain, search_testing::LiteralTextPdf(search_testing::SamplePages()));
    // Without object streams, qpdf keeps the objects as separate plain ones and compresses only
    // the page contents.
    ASSERT_EQ(RunTool({"qpdf", "--compress-streams=y", "--object-streams=disable", plain, twin},
                      "/dev/null", "/dev/null"),
              0);

    const std::string text = ExtractFile(plain);
    // The lines of a page run together because this content has no "/P " to break them; each
    // page's stream ends with one line break. The font's strings (Adobe) and (Japan1) must not
    // show up, as that object has a /Subtype.
    EXPECT_EQ(text, "Hello World日本語の文書\r\nsecond page検索 ABC\r\n");
    EXPECT_EQ(ExtractFile(twin), text);
    const std::string reference = folder_ / "reference.txt";
    ASSERT_EQ(RunTool({"pdftotext", "-raw", "-enc", "UTF-8", plain, "-"}, "/dev/null", reference),
              0);
    // pdftotext breaks lines where the reader joins them, so only the other characters are
    // compared.
    EXPECT_EQ(WithoutWhitespace(text), WithoutWhitespace(ReadFile(reference)));

    const std::vector<std::string> streams = StreamsOf(ReadFile(twin));
    // One content stream per sample page; the fonts have none.
    ASSERT_EQ(streams.size(), 2u);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string packed = folder_ / ("stream" + std::to_string(i));
        const std::string unpacked = packed + ".out";
        WriteFile(packed, streams[i]);
        ASSERT_EQ(RunTool({"zlib-flate", "-uncompress"}, packed, unpacked), 0);
        // The stream is inflated with the default cap and must equal, byte for byte, what
        // zlib-flate makes of the same data.
        EXPECT_EQ(InflatePdfStream(streams[i]), ReadFile(unpacked)) << i;
    }
}

}  // namespace
