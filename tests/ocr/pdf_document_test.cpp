// Searchable PDF files written by PdfDocument, checked with outside readers
// (qpdf, poppler's tools) and the system's own PDF text reader. Each check
// catches faults the others miss: qpdf the cross-reference table and the
// stream lengths, the JSON walk the references and the tagged structure,
// poppler the text bytes, fonts, positions, image shapes and pixels.
#include "ocr/pdf_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "ocr/ocr_engine.h"
#include "ocr/pdf_objects.h"
#include "platform/atomic_file.h"
#include "search/pdf_text.h"
#include "tests/ocr/painted_page.h"
#include "tests/ocr/pdf_fixtures.h"
#include "tests/ocr/pdf_reading.h"
#include "tests/support/test_environment.h"

namespace {

using ocr::CharBox;
using ocr::PdfDocument;
using ocr::PdfPageSource;
using ocr::PdfSaveResult;
using pdf_testing::RunTool;
using pdf_testing::ToolRun;

// One page as data: the same record decides what goes into a PDF and what the outside tools are
// expected to report about it. Width and height are pixels, and dpi turns them into points: 3305
// pixels at 400 dpi are 3305 * 72 / 400 = 594.9 points.
struct TestPage {
    int bits;  // 0: no image
    int width;
    int height;
    int dpi;
    std::string text;  // as recognised: lines ended by CR LF
};

// Every character that is no blank or line end.
std::string WithoutWhitespace(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f') out += c;
    return out;
}

// The text as a reader shows it: without blanks, and with "〓" for the
// character CP932 cannot hold.
std::string Shown(const std::string& text) {
    std::string shown = WithoutWhitespace(text);
    // The bytes sought are one four-byte UTF-8 character and the replacement takes three. The
    // search starts again from the front after each change and still ends, because the replacement
    // doesn't contain the bytes sought.
    for (std::size_t at; (at = shown.find("\xF0\x9F\x98\x80")) != std::string::npos;)
        shown.replace(at, 4, "〓");
    return shown;
}

// Splits at LF; the CR before it goes with the other whitespace. Blank lines are dropped, so
// indexes here match the lines of a PdfPageSource only while the fixture texts have no blank line
// in between.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = WithoutWhitespace(line);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// One square box per character of each line, the lines one under the other.
std::vector<CharBox> BoxesFor(const TestPage& page) {
    std::vector<CharBox> boxes;
    // The box side follows the page width, so one layout serves both fixture sizes: 3305 pixels
    // give a side of 132, 640 pixels a side of 25.
    const int size = page.width / 25;
    // Blanks are already gone from these lines and get no box, so "Page 12" yields six boxes.
    // Tests that step through the boxes by character count rely on this.
    const std::vector<std::string> lines = LinesOf(page.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines start two box sides apart. On a 640 x 480 page the tops are 60, 110 and so on.
        const int top = page.height / 8 + static_cast<int>(i) * size * 2;
        int left = page.width / 10;
        for (std::size_t at = 0; at < lines[i].size();) {
            const auto lead = static_cast<unsigned char>(lines[i][at]);
            // The lead byte of a UTF-8 character tells its length, so the loop moves by whole
            // characters and makes one box for each. This needs valid UTF-8 that starts on a lead
            // byte; a half-width kana takes three bytes here but still gets one box.
            at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // Right and bottom name the last pixel inside the box, hence the minus one: a side of
            // 25 starting at 64 ends at 88.
            boxes.push_back({left, top, left + size - 1, top + size - 1});
            left += size + size / 5;
        }
    }
    return boxes;
}

// Document information that Write puts into each fixture file. The keywords mix Japanese, a blank
// and ASCII, so the checks see both kinds of character in one value.
constexpr const char* kTitle = "題名の試験";
constexpr const char* kSubject = "件名";
constexpr const char* kAuthor = "作者";
constexpr const char* kKeywords = "鍵語 keyword";
constexpr const char* kCreator = "作成者";

// One large 1-bit page. Its lines mix kanji, kana, ASCII, digits between kanji and half-width
// kana, which CP932 stores in one byte instead of two. Without blanks they hold 8, 6, 5 and 3
// characters.
const std::vector<TestPage>& A4Page() {
    static const std::vector<TestPage> pages = {
        {1, 3305, 4677, 400, "日本語の文書です\r\nPage 12\r\n第1章 概要\r\nｱｲｳ\r\n"}};
    return pages;
}

// One page for each pixel depth, all of the same size, so differences between the pages come from
// how their images are stored. The texts differ from page to page, which lets a test notice text
// that landed on the wrong page.
const std::vector<TestPage>& StackPages() {
    static const std::vector<TestPage> pages = {
        {1, 640, 480, 144, "一頁目の本文\r\nABC\r\n"},
        {8, 640, 480, 144, "二頁目\r\n2\r\n"},
        {24, 640, 480, 144, "三頁目の表題\r\nmixed 混在 text\r\n"},
    };
    return pages;
}

const std::vector<TestPage>& TextOnlyPage() {
    // The last character is one CP932 cannot hold.
    static const std::vector<TestPage> pages = {
        {0, 640, 480, 144, "画像のない頁\r\n\xF0\x9F\x98\x80\r\n"}};
    return pages;
}

// The files are written once for the whole suite and the tests share them, so a test that needs a
// changed file writes it under a new name, as the dangling reference test does. Tests may run in
// any order.
class PdfDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing_support::TempDir;
        Write("a4.pdf", A4Page(), true);
        Write("stack.pdf", StackPages(), true);
        // The same images as stack.pdf without the text. The pair lets TextIsInvisible put any
        // difference in rendering down to the text layer.
        Write("stack-bare.pdf", StackPages(), false);
        Write("text-only.pdf", TextOnlyPage(), true);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static std::string Path(const std::string& name) { return *folder_ / name; }

    // Builds a page from a fixture. Write uses it for the saved files, and
    // WordsLieOnTheirCharacterBoxes calls it again to get a model with the same scale and lines as
    // the file it reads.
    static PdfPageSource PageOf(const TestPage& fixture, bool withText) {
        PdfPageSource page;
        page.SetPageSize({fixture.width, fixture.height, fixture.dpi, 0});
        if (fixture.bits != 0) {
            // The picture lives only inside this block, so its destructor clears it before the
            // page is returned and saved.
            pdf_testing::Picture picture(fixture.width, fixture.height, fixture.bits, fixture.dpi);
            pdf_testing::DrawPattern(picture);
            EXPECT_TRUE(page.AddImage(picture.record()));
        }
        if (withText) page.AddRecognisedText(fixture.text, BoxesFor(fixture));
        // Adds up over all calls in the suite, including those a test makes itself.
        substitutions_ += page.Substitutions();
        return page;
    }

    // Sets the same information in each file, then adds the pages in fixture order, which the
    // tests use as page order. A failed assertion leaves this function only, so SetUpTestSuite
    // still goes on to the next file.
    static void Write(const std::string& name, const std::vector<TestPage>& pages, bool withText) {
        PdfDocument document;
        document.SetTitle(kTitle);
        document.SetSubject(kSubject);
        document.SetAuthor(kAuthor);
        document.SetKeywords(kKeywords);
        document.SetCreator(kCreator);
        for (const TestPage& fixture : pages)
            document.AddPage(PageOf(fixture, withText));
        ASSERT_EQ(document.Save(Path(name)), PdfSaveResult::kWritten) << name;
    }

    // The files that both structural checks run over: with and without image, with and without
    // text, one page and several.
    static std::vector<std::string> Documents() {
        return {Path("a4.pdf"), Path("stack.pdf"), Path("stack-bare.pdf"), Path("text-only.pdf")};
    }

    static testing_support::TempDir* folder_;
    static int substitutions_;
};

testing_support::TempDir* PdfDocumentTest::folder_ = nullptr;
int PdfDocumentTest::substitutions_ = 0;

TEST_F(PdfDocumentTest, QpdfFindsNoFault) {
    for (const std::string& pdf : Documents()) {
        // The exit code of qpdf tells errors and warnings from success. The output is searched as
        // well, so a warning fails the test even where the code alone would not show it.
        const ToolRun run = RunTool({"qpdf", "--check", pdf});
        EXPECT_EQ(run.exitCode, 0) << pdf << run.out << run.err;
        EXPECT_EQ((run.out + run.err).find("WARNING"), std::string::npos) << pdf << run.out;
    }
}

TEST_F(PdfDocumentTest, ReferencesAndTaggedStructureHold) {
    for (const std::string& pdf : Documents()) {
        const std::vector<std::string> faults = pdf_testing::StructureFaults(pdf);
        // Only the first fault is printed; one broken reference often brings others with it.
        EXPECT_TRUE(faults.empty()) << pdf << ": " << (faults.empty() ? "" : faults.front());
    }
}

// A check of the checker: StructureFaults has to report a fault that qpdf --check accepts. Without
// this, an empty fault list in the test above could also come from a walk that finds nothing.
TEST_F(PdfDocumentTest, StructureWalkFindsADanglingReference) {
    std::string bytes = platform::ReadFileBytes(Path("stack.pdf")).value();
    const std::string kids = "/K [ 17 0 R ]";
    const std::size_t at = bytes.find(kids);
    ASSERT_NE(at, std::string::npos);
    // The new text has the same length as the old, so no later byte moves and the offsets in the
    // cross-reference table still hold. Only the target of the reference is wrong.
    bytes.replace(at, kids.size(), "/K [ 99 0 R ]");
    ASSERT_TRUE(platform::WriteFileAtomically(Path("dangling.pdf"), bytes));
    // PDF treats a reference to an undefined object as null, so qpdf sees a valid file here.
    EXPECT_EQ(RunTool({"qpdf", "--check", Path("dangling.pdf")}).exitCode, 0);
    EXPECT_FALSE(pdf_testing::StructureFaults(Path("dangling.pdf")).empty());
}

TEST_F(PdfDocumentTest, PdfinfoShowsVersionPagesTagsSizeAndInformation) {
    struct Case {
        std::string pdf;
        std::string pages;
        std::string size;
    };
    // Sizes are pixels * 72 / dpi, as poppler prints them: 4677 at 400 dpi is 841.86 and shows as
    // 842, while 640 x 480 at 144 dpi is exactly 320 x 240.
    const Case cases[] = {
        {Path("a4.pdf"), "1", "595 x 842 pts (A4)"},
        {Path("stack.pdf"), "3", "320 x 240 pts"},
        {Path("text-only.pdf"), "1", "320 x 240 pts"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({"pdfinfo", c.pdf});
        EXPECT_EQ(run.exitCode, 0) << c.pdf;
        EXPECT_EQ(run.err, "") << c.pdf;
        EXPECT_EQ(ocr_testing::PdfInfoField(run.out, "PDF version"), "1.4") << c.pdf;
        EXPECT_EQ(ocr_testing::PdfInfoField(run.out, "Pages"), c.pages) << c.pdf;
        EXPECT_EQ(ocr_testing::PdfInfoField(run.out, "Tagged"), "yes") << c.pdf;
        EXPECT_EQ(ocr_testing::PdfInfoField(run.out, "Page size"), c.size) << c.pdf;
        // Poppler shows the language escape as one character before the value.
        for (const auto& [key, value] : {std::pair{"Title", kTitle},
                                         {"Subject", kSubject},
                                         {"Keywords", kKeywords},
                                         {"Author", kAuthor},
                                         {"Creator", kCreator}}) {
            const std::string shown = ocr_testing::PdfInfoField(run.out, key);
            // The value must stand at the end with something in front of it. Asking for a greater
            // length makes the test fail if the escape is left out, and also keeps the subtraction
            // in substr from wrapping round.
            EXPECT_TRUE(shown.size() > std::string(value).size() &&
                        shown.substr(shown.size() - std::string(value).size()) == value)
                << c.pdf << " " << key << ": " << shown;
        }
    }
}

TEST_F(PdfDocumentTest, EachPageGivesItsOwnLinesToPdftotext) {
    struct Case {
        std::string pdf;
        const std::vector<TestPage>& pages;
    };
    const Case cases[] = {{Path("a4.pdf"), A4Page()},
                          {Path("stack.pdf"), StackPages()},
                          {Path("text-only.pdf"), TextOnlyPage()}};
    for (const Case& c : cases) {
        for (std::size_t k = 1; k <= c.pages.size(); ++k) {
            const std::string page = std::to_string(k);
            // Taking one page at a time shows that text belongs to its own page; the whole file's
            // text would look the same if a line had moved to the neighbouring page.
            const ToolRun run = RunTool({"pdftotext", "-f", page, "-l", page, c.pdf, "-"});
            EXPECT_EQ(run.exitCode, 0) << c.pdf << " page " << k;
            EXPECT_EQ(run.err.find("Syntax Error"), std::string::npos) << run.err;
            // Whitespace is removed on both sides because pdftotext chooses its own blanks and
            // line ends and adds a form feed after a page. Everything else must agree in content
            // and order.
            EXPECT_EQ(WithoutWhitespace(run.out), Shown(c.pages[k - 1].text))
                << c.pdf << " page " << k;
        }
    }
    // Images alone must give no text, so what the other files yield comes from the text layer.
    const ToolRun bare = RunTool({"pdftotext", Path("stack-bare.pdf"), "-"});
    EXPECT_EQ(WithoutWhitespace(bare.out), "");
}

struct Word {
    double xMin;
    double yMin;
    double yMax;
    std::string text;
};

// Reads the word elements of pdftotext -bbox, whose coordinates are points measured from the top
// left of the page. The pattern expects the attributes in the order the tool prints them; an
// element in another form is passed over.
std::vector<Word> WordsOf(const std::string& html) {
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    return words;
}

TEST_F(PdfDocumentTest, WordsLieOnTheirCharacterBoxes) {
    const TestPage& fixture = A4Page()[0];
    PdfPageSource model = PageOf(fixture, true);
    const std::vector<CharBox> boxes = BoxesFor(fixture);
    const ToolRun run = RunTool({"pdftotext", "-bbox", Path("a4.pdf"), "-"});
    const std::vector<Word> words = WordsOf(run.out);
    const std::vector<std::string> lines = LinesOf(fixture.text);
    // Moves forward by the character count of each line, so it is 0, 8, 14 and 19 for the four
    // lines of the A4 page.
    std::size_t first = 0;  // the line's first box
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CharBox& box = boxes[first];
        const ocr::PdfTextLine& line = model.TextLines()[i];
        // All lines start at the same left edge, so x alone can't tell them apart; the first byte
        // of the text and the bottom edge decide. The left edge is compared exactly, while the
        // bottom may differ by a fifth of the font size, since poppler takes it from the font's
        // measures and not from the box.
        const auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return w.xMin == model.Points(box.left) &&
                   lines[i].rfind(w.text.substr(0, 1), 0) == 0 &&
                   std::abs(w.yMax - model.Points(box.bottom)) < 0.2 * line.fontSize;
        });
        EXPECT_NE(word, words.end()) << "line " << i << ": " << lines[i] << "\n" << run.out;
        first += static_cast<std::size_t>(line.CharCount());
    }
}

struct ImageRow {
    std::string width, height, color, bpc, enc, ppi;
};

// Turns the table of pdfimages -list into rows. Fields are split at blanks, so all columns up to
// the horizontal resolution must be read in order, even those that are not kept.
std::vector<ImageRow> ImagesOf(const std::string& list) {
    std::vector<ImageRow> rows;
    std::istringstream in(list);
    std::string line;
    // Two heading lines, the column names and a rule, come before the first image. If there is no
    // image, the loop ends at once and the result is empty.
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id, ppi;
        fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
            object >> id >> ppi;
        rows.push_back({width, height, color, bpc, enc, ppi});
    }
    return rows;
}

TEST_F(PdfDocumentTest, PdfimagesListsOneImagePerPageAsTheSource) {
    const ToolRun a4 = RunTool({"pdfimages", "-list", Path("a4.pdf")});
    const ToolRun stack = RunTool({"pdfimages", "-list", Path("stack.pdf")});
    const ToolRun none = RunTool({"pdfimages", "-list", Path("text-only.pdf")});
    // In file and page order: the A4 page, then the three pages of the stack. One bit per pixel is
    // stored as CCITT fax data and the deeper images as JPEG; the resolution shows that the image
    // fills its page at the source's scale.
    const std::vector<ImageRow> expected = {
        {"3305", "4677", "gray", "1", "ccitt", "400"},
        {"640", "480", "gray", "1", "ccitt", "144"},
        {"640", "480", "gray", "8", "jpeg", "144"},
        {"640", "480", "rgb", "8", "jpeg", "144"},
    };
    std::vector<ImageRow> found = ImagesOf(a4.out);
    const std::vector<ImageRow> more = ImagesOf(stack.out);
    found.insert(found.end(), more.begin(), more.end());
    // Stops here on a different count, because the loop below indexes both lists together.
    ASSERT_EQ(found.size(), expected.size()) << a4.out << stack.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ImageRow& f = found[i];
        const ImageRow& e = expected[i];
        EXPECT_EQ(std::tie(f.width, f.height, f.color, f.bpc, f.enc, f.ppi),
                  std::tie(e.width, e.height, e.color, e.bpc, e.enc, e.ppi))
            << "image " << i;
    }
    EXPECT_TRUE(ImagesOf(none.out).empty());
}

// Page `page` of the file rendered in grey at `dpi` by poppler's cairo
// renderer, which draws an image at its own size pixel for pixel (the
// other one resamples it by a pixel).
pdf_testing::GreyImage Rendered(const std::string& pdf, int page, int dpi,
                                const std::string& prefix) {
    const std::string k = std::to_string(page);
    // With -singlefile the tool adds no page number to the name, so the output is exactly the
    // prefix and ".png". A file that can't be read comes back as an empty image.
    RunTool({"pdftocairo", "-png", "-gray", "-r", std::to_string(dpi), "-f", k, "-l", k,
             "-singlefile", pdf, prefix});
    return pdf_testing::ReadGreyImage(prefix + ".png");
}

// The same with the renderer of pdftoppm.
pdf_testing::GreyImage RenderedBySplash(const std::string& pdf, int page, int dpi,
                                        const std::string& prefix) {
    const std::string k = std::to_string(page);
    RunTool({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", k, "-l", k, "-singlefile", pdf,
             prefix});
    return pdf_testing::ReadGreyImage(prefix + ".pgm");
}

TEST_F(PdfDocumentTest, PagesRenderAsTheirSourcePixels) {
    // 1 bit exactly; JPEG near, with ringing at the dark block's edges.
    const int worstAllowed[] = {0, 32, 32};
    for (std::size_t k = 0; k < StackPages().size(); ++k) {
        const TestPage& fixture = StackPages()[k];
        // Never drawn on: PatternBrightness needs just its size and depth to compute the expected
        // level.
        pdf_testing::Picture source(fixture.width, fixture.height, fixture.bits, fixture.dpi);
        // At the fixture's own resolution one output pixel covers one source pixel: 320 points at
        // 144 dpi are 640 pixels. Any other value would bring in scaling and break the comparison
        // by position.
        const pdf_testing::GreyImage image =
            Rendered(Path("stack.pdf"), static_cast<int>(k) + 1, fixture.dpi, Path("render"));
        ASSERT_EQ(image.width, fixture.width) << "page " << k + 1;
        ASSERT_EQ(image.height, fixture.height) << "page " << k + 1;
        int worst = 0;
        long long sum = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int error =
                    std::abs(image.At(x, y) - pdf_testing::PatternBrightness(source, x, y));
                worst = std::max(worst, error);
                sum += error;
            }
        }
        EXPECT_LE(worst, worstAllowed[k]) << "page " << k + 1;
        // The mean error may be at most one level: for 640 x 480 the sum must not pass 307200. The
        // limit on the worst pixel alone would let the whole page be off by 32.
        EXPECT_LE(sum, static_cast<long long>(image.width) * image.height) << "page " << k + 1;
    }
}

TEST_F(PdfDocumentTest, TextIsInvisible) {
    for (int page = 1; page <= 3; ++page) {
        // Both renderers are tried, since each draws text with its own code and one might show
        // what the other hides.
        for (const auto render : {Rendered, RenderedBySplash}) {
            const pdf_testing::GreyImage with = render(Path("stack.pdf"), page, 72, Path("with"));
            const pdf_testing::GreyImage without =
                render(Path("stack-bare.pdf"), page, 72, Path("without"));
            // Two failed renderings would both be empty and so compare equal; this keeps them from
            // passing.
            ASSERT_FALSE(with.pixels.empty());
            EXPECT_EQ(with.pixels, without.pixels) << "page " << page;
        }
    }
}

TEST_F(PdfDocumentTest, PdffontsListsTheFiveFonts) {
    const ToolRun run = RunTool({"pdffonts", Path("stack.pdf")});
    EXPECT_EQ(run.exitCode, 0);
    std::istringstream in(run.out);
    std::string line;
    int fonts = 0;
    int japanese = 0;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        ++fonts;
        // Counts fonts that use a Shift-JIS encoding built into PDF readers and show "no" for
        // embedded, subset and ToUnicode map. Without such a map, a reader finds the characters
        // through the encoding named here.
        if (line.find("CID TrueType") != std::string::npos &&
            line.find("90ms-RKSJ-") != std::string::npos &&
            std::regex_search(line, std::regex(" no +no +no ")))
            ++japanese;
    }
    EXPECT_EQ(fonts, 5) << run.out;
    EXPECT_EQ(japanese, 3) << run.out;
}

TEST_F(PdfDocumentTest, OwnReaderGetsTheTextAndInformationBack) {
    ASSERT_TRUE(search::ExtractPdfText(Path("stack.pdf"), Path("stack.txt")));
    const std::string text = platform::ReadFileBytes(Path("stack.txt")).value();
    // Lines are sought without their blanks, so "mixed 混在 text" has to come back as "mixed混在text".
    // The information values below are sought as they are, including the blank in the keywords.
    for (const TestPage& page : StackPages())
        for (const std::string& line : LinesOf(page.text))
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const char* value : {kTitle, kSubject, kAuthor, kKeywords})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
}

TEST_F(PdfDocumentTest, OnlyTheCharacterOutsideCp932WasSubstituted) {
    // The one comes from the last character of text-only.pdf. The A4 page that another test builds
    // again adds nothing, so the sum doesn't depend on which tests ran before.
    EXPECT_EQ(substitutions_, 1);
}

// Takes the whole path from a painted picture through recognition to a saved PDF. The PDF is
// compared with what the engine recognised and not with the painted strings, so a misread
// character doesn't fail the test.
TEST(PdfRecognisedPageTest, APaintedPageGivesTheRecognisedTextBackOnItsCharacters) {
    testing_support::TempDir folder;
    ocr_testing::PaintedPage painted(1300, 360);
    painted.AddLine(60, 90, QStringLiteral("見積書を添付いたします。"));
    painted.AddLine(60, 190, QStringLiteral("ABC 123"));
    painted.AddLine(60, 290, QStringLiteral("第3章の概要"));
    ASSERT_TRUE(painted.Save(folder / "page.png"));
    ocr::OcrEngine engine;
    ASSERT_EQ(engine.SetImageFile(folder / "page.png"), 0);
    ASSERT_EQ(engine.Recognize(), 0);
    // Without text the comparisons below would hold for an empty page.
    ASSERT_FALSE(engine.GetText().empty());

    PdfPageSource page;
    page.SetPageSize({engine.GetImageWidth(), engine.GetImageHeight(), 300, 0});
    ASSERT_TRUE(page.AddImageFile(folder / "page.png"));
    page.AddRecognisedText(engine.GetText(), engine.GetCharBoxes());
    PdfDocument document;
    document.AddPage(page);
    ASSERT_EQ(document.Save(folder / "page.pdf"), PdfSaveResult::kWritten);

    const ToolRun text = RunTool({"pdftotext", folder / "page.pdf", "-"});
    EXPECT_EQ(WithoutWhitespace(text.out), WithoutWhitespace(engine.GetText()));
    const std::vector<Word> words =
        WordsOf(RunTool({"pdftotext", "-bbox", folder / "page.pdf", "-"}).out);
    // The boxes of all lines stand in one list, so the first box of a line is found by adding up
    // the character counts before it, as in WordsLieOnTheirCharacterBoxes.
    std::size_t first = 0;
    for (const ocr::PdfTextLine& line : page.TextLines()) {
        const double left = page.Points(engine.GetCharBoxes()[first].left);
        EXPECT_TRUE(
            std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.xMin == left; }))
            << "line starting at " << left;
        first += static_cast<std::size_t>(line.CharCount());
    }
}

// The bytes of a one-page file.
std::string WrittenBytes(const PdfPageSource& page, const std::string& path) {
    PdfDocument document;
    document.AddPage(page);
    // An expectation and not an assertion, because a function that returns a value can't use the
    // latter. If the file can't be read, the empty result makes the caller's search fail.
    EXPECT_EQ(document.Save(path), PdfSaveResult::kWritten);
    return platform::ReadFileBytes(path).value_or("");
}

TEST(PdfDocumentLayoutTest, TextOnlyFilesKeepTheTextProcSetAndEmptyInformationIsThePrefixAlone) {
    testing_support::TempDir folder;
    PdfPageSource page;
    const CharBox box{10, 10, 50, 50};
    page.AddTextLine("字", {&box, 1});
    const std::string bytes = WrittenBytes(page, folder / "text.pdf");
    // A page without an image must not bring an image entry into this array.
    EXPECT_NE(bytes.find("2 0 obj\r\n[ /PDF /Text ]\r\nendobj\r\n"), std::string::npos);
    // The bracket closes right after the prefix, so an author that was never set still gets an
    // entry, but with no text of its own.
    EXPECT_NE(bytes.find("/Author <FEFF001B6A61001B>\r\n"), std::string::npos);
}

TEST(PdfDocumentLayoutTest, SecondPageNumbersFollowTheFirstPagesLastElement) {
    testing_support::TempDir folder;
    pdf_testing::Picture picture(64, 48, 1, 72);
    pdf_testing::DrawPattern(picture);
    PdfPageSource first;
    first.SetPageSize({64, 48, 72, 0});
    ASSERT_TRUE(first.AddImage(picture.record()));
    // One box for each of the two characters. Their place doesn't matter here, since the test
    // looks at object numbers.
    const std::vector<CharBox> boxes(2, CharBox{1, 1, 9, 9});
    first.AddRecognisedText("一\r\n二\r\n", boxes);
    PdfDocument document;
    document.AddPage(first);
    // An empty page still takes three numbers: page 26, contents 27 and array 28. It has neither
    // figure nor lines, so nothing follows.
    document.AddPage(PdfPageSource());
    ASSERT_EQ(document.Save(folder / "two.pdf"), PdfSaveResult::kWritten);
    // Page 19, contents 20, array 21, image 22, figure 23, lines 24 and 25.
    const std::string bytes = platform::ReadFileBytes(folder / "two.pdf").value();
    EXPECT_NE(bytes.find("26 0 obj\r\n<<\r\n/Type /Page\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("/Kids [ 19 0 R 26 0 R ]"), std::string::npos);
    EXPECT_NE(bytes.find("/Nums [ 0 21 0 R 1 28 0 R ]"), std::string::npos);
}

TEST(PdfDocumentLayoutTest, HugeAndTinyPagesAreClampedInTheMediaBox) {
    struct Case {
        ocr::PdfPageSize size;
        const char* mediaBox;
    };
    // Each side is limited on its own, to between 72 and 3240 points. 100000 pixels at 100 dpi
    // would be 72000 points, and 10 pixels at 400 dpi just 1.8; in the last case the width stays
    // 595 while the height of 18 points is raised to 72.
    const Case cases[] = {
        {{100000, 100000, 100, 0}, "/MediaBox [ 0 0 3240 3240 ]"},
        {{10, 10, 400, 0}, "/MediaBox [ 0 0 72 72 ]"},
        {{3305, 100, 400, 0}, "/MediaBox [ 0 0 595 72 ]"},
    };
    testing_support::TempDir folder;
    for (const Case& c : cases) {
        PdfPageSource page;
        page.SetPageSize(c.size);
        EXPECT_NE(WrittenBytes(page, folder / "size.pdf").find(c.mediaBox), std::string::npos)
            << c.mediaBox;
    }
}

TEST(PdfDocumentLayoutTest, CharacterBytesAreWrittenAsTwoDigitsEach) {
    testing_support::TempDir folder;
    PdfPageSource page;
    const CharBox boxes[] = {{10, 10, 50, 50}, {60, 10, 100, 50}};
    // The first byte needs its leading zero, as "<1>" would be read as 10 in hexadecimal. The
    // second character is two bytes in CP932, 93 and FA, and each character is shown by its own
    // operator.
    page.AddTextLine("\x01日", boxes);
    const std::string bytes = WrittenBytes(page, folder / "bytes.pdf");
    EXPECT_NE(bytes.find("<01> Tj\r"), std::string::npos);
    EXPECT_NE(bytes.find("<93FA> Tj\r"), std::string::npos);
}

TEST(PdfDocumentSaveTest, AFileErrorIsReportedAndLeavesNothingBehind) {
    testing_support::FilePermissionsApply permissions;
    testing_support::TempDir folder;
    const std::string locked = folder / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    PdfDocument document;
    document.AddPage(PdfPageSource());
    int error = 0;
    // The folder can be read and entered but not written to, so creating a file in it fails with
    // EACCES. Being readable, it can still be listed by the check that no partial file remains.
    EXPECT_EQ(document.Save(locked + "/a.pdf", &error), PdfSaveResult::kFileError);
    EXPECT_EQ(error, EACCES);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    // Here the folder itself doesn't exist, which gives another error number. The variable still
    // holds EACCES from before, so the check also shows that Save sets it anew.
    EXPECT_EQ(document.Save(folder / "gone/a.pdf", &error), PdfSaveResult::kFileError);
    EXPECT_EQ(error, ENOENT);
    // The same document is still written where it can be.
    EXPECT_EQ(document.Save(folder / "a.pdf"), PdfSaveResult::kWritten);
    ::chmod(locked.c_str(), 0700);
}

TEST(PdfDocumentSaveTest, ADocumentWithoutPagesIsNotWritten) {
    testing_support::TempDir folder;
    PdfDocument document;
    EXPECT_EQ(document.Save(folder / "empty.pdf"), PdfSaveResult::kNoPages);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.pdf"));
}

TEST(PdfObjectsTest, InformationTextIsUtf16HexHighByteFirst) {
    // Characters beyond 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
    // upper ten bits give D83D and lower ten DE00. A byte that is not valid UTF-8 becomes the
    // replacement character FFFD and doesn't end the text.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"A", "0041"},
        {"題名", "984C540D"},
        {"\xF0\x9F\x98\x80", "D83DDE00"},
        {"a\xFF", "0061FFFD"},
    };
    for (const auto& [text, hex] : cases)
        EXPECT_EQ(ocr::pdf::ToPdfHexString(text), hex) << hex;
}

TEST(PdfObjectsTest, DatesCarryTheLocalOffsetFromUtc) {
    const char* previous = std::getenv("TZ");
    // Copied before the first setenv, which may make the pointer from getenv invalid. After that
    // the pointer is just tested for null.
    const std::string kept = previous ? previous : "";
    // POSIX zone strings count westward, so "JST-9" lies nine hours ahead of UTC and turns
    // 09:30:05 into 18:30:05. The half-hour zone shows that the minutes are carried as well.
    const std::pair<const char*, const char*> cases[] = {
        {"JST-9", "20240301183005+09'00'"},
        {"UTC0", "20240301093005+00'00'"},
        {"EST5", "20240301043005-05'00'"},
        {"IST-5:30", "20240301150005+05'30'"},
    };
    const std::time_t when = 1709285405;  // 2024-03-01 09:30:05 UTC
    for (const auto& [zone, date] : cases) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(ocr::pdf::PdfDate(when), date) << zone;
    }
    // A zone that was unset is unset again and not left as an empty string, which would mean UTC.
    // The loop uses expectations, so this is reached even after a mismatch and later tests keep
    // their local time.
    if (previous)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
