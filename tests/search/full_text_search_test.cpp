// The full-text search of one item: which text is searched for each kind of
// item (an attached text, a plain text file in UTF-8 or CP932, a web page,
// a web archive or mail, a PDF, an office document through the office
// suite), the expression made of the search page's terms, and no hit when an
// item's text cannot be made, whatever the item before it held.
#include "search/full_text_search.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/core/app_folders.h"
#include "platform/cp932.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "tests/search/fake_office.h"
#include "tests/support/test_environment.h"

namespace {

using search::BuildSearchExpression;
using search::CFullTextSearch;
using search::TextExtractorSetup;
using testing_support::FakeOffice;
using testing_support::MakeFakeOffice;
using testing_support::ReadFile;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::WriteFile;

// Also spelt out as UTF-16 digits in PdfWithWord and as UTF-8 bytes in
// MailWithQuotedPrintableWord, which have to change along with it.
constexpr const char* kWord = "請求書";

// The defaults describe an item without pages or attached text. A text attached to an item is
// named by adding textExt to the whole file name, as in "scan.tif.TXT".
ItemInfo Item(const std::string& title, const std::string& ext, int fullTextLevel,
              int imageLevel = 0, const std::string& textExt = "") {
    ItemInfo item;
    item.Title = title;
    item.ItemExt = ext;
    item.FullTextLevel = fullTextLevel;
    item.ImageLevel = imageLevel;
    item.TextExt = textExt;
    return item;
}

// A PDF whose page stream shows the word as a UTF-16 string.
std::string PdfWithWord() {
    // FEFF is the byte order mark that makes the string UTF-16; 8ACB, 6C42 and 66F8 are the three
    // characters of kWord. The length is taken from this string, so the stream may be edited
    // freely. There is no cross-reference table, so a hit means the text was found without one.
    const std::string content = "BT /F1 12 Tf (Total) Tj <FEFF8ACB6C4266F8> Tj ET";
    return "%PDF-1.4\n1 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
           content + "\nendstream\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

// A web archive of two pages, the word in the second.
std::string ArchiveWithWordInSecondPart() {
    // The first page lacks the word, so a search that stops after one part gives no hit. The "--"
    // after the last boundary ends the archive.
    return "MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\tboundary=\"=_b\"\r\n\r\n"
           "--=_b\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
           "<html><body>最初のページ</body></html>\r\n"
           "--=_b\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
           "<html><body><p>二つ目の請求書</p></body></html>\r\n--=_b--\r\n";
}

// A mail whose text part is quoted-printable, the word cut by a soft line
// break.
std::string MailWithQuotedPrintableWord() {
    // The lone "=" before the line end is the soft break; it falls between the second and third
    // character of the word, which match only once the lines are rejoined. The image part after it
    // is base64 and has no text.
    return "From: a@example.org\r\nSubject: test\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"mb\"\r\n\r\n"
           "--mb\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
           "=E4=BB=8A=E6=9C=88=E3=81=AE=E8=AB=8B=E6=B1=82=\r\n=E6=9B=B8\r\n"
           "--mb\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           "R0lGODlhAQABAAAAACw=\r\n--mb--\r\n";
}

// Gives a test its own temporary folder with the items in "folder" and the search's working files
// in "work". Tests write items with Put, get a prepared search from Driver and ask for one item's
// result with Hit.
class FullTextSearchTest : public ::testing::Test {
protected:
    FullTextSearchTest() {
        // The office suite's profile and temporary folder are in the data folder.
        EXPECT_TRUE(InitAppFolders(dir_ / "bin/mortenab"));
        std::filesystem::create_directories(work());
    }

    std::string folder() const { return dir_ / "folder"; }
    std::string work() const { return dir_ / "work"; }
    void Put(const std::string& name, const std::string& bytes) const {
        WriteFile(platform::JoinPath(folder(), name), bytes);
    }

    // A driver ready to search for `terms` (anywhere, width and case folded).
    std::unique_ptr<CFullTextSearch> Driver(TextExtractorSetup setup,
                                            std::vector<std::string> terms = {kWord}) const {
        // The order is folder, parameters, terms, and then the driver may be used for many items.
        // The checks here are EXPECT, so a failed step is reported but the driver is still
        // returned.
        auto driver = std::make_unique<CFullTextSearch>(std::move(setup));
        EXPECT_TRUE(driver->InitFulltextSearch(work()));
        EXPECT_TRUE(driver->SetSearchParameter(0, 1, 1, 100));
        EXPECT_TRUE(driver->RegisterSearchString(static_cast<int>(terms.size()), terms,
                                                 search::kMatchAnywhere));
        return driver;
    }

    int Hit(CFullTextSearch& driver, const ItemInfo& item) const {
        // Starts at a value that is neither hit nor miss, so a driver that leaves it unset fails
        // the comparison. The call has to return true for a miss too: an item without text is not
        // an error.
        int hit = -1;
        EXPECT_TRUE(driver.DirectSearchFirst(folder(), item, hit));
        return hit;
    }

    // The usual files: each holds the word unless its name says "nothing".
    void PutUsualFiles() const {
        // The names mix upper and lower case on purpose, and the items in the tests repeat the
        // spelling exactly, as file names are case-sensitive on Linux.
        Put("plain.txt", "今月の請求書です\r\n");
        // The conversion returns an optional that is dereferenced unchecked, so the text must
        // consist of characters that CP932 has.
        Put("sjis.txt", *platform::Utf8ToCp932("今月の請求書です\r\n"));
        Put("nothing.txt", "今月の見積書です\r\n");
        Put("scan.tif", "II*\0");
        Put("scan.tif.TXT", "OCRの請求書");
        Put("sjisscan.tif", "II*\0");
        Put("sjisscan.tif.txt", *platform::Utf8ToCp932("OCRの請求書"));
        Put("lower.html", "<html><body><p>今月の<b>請求書</b></p></body></html>");
        Put("UPPER.HTM", "<html><body><p>今月の請求書</p></body></html>");
        // Holds the first two characters of the word and then other text, so a match on a part of
        // the word would show.
        Put("nothing.html", "<html><body><p>請求<!-- -->まだ</p></body></html>");
        // The word in plain bytes, not a real office document. A hit without the suite would mean
        // that the raw file was searched.
        Put("report.doc", "請求書");
        Put("archive.mht", ArchiveWithWordInSecondPart());
        Put("archive.MHTML", ArchiveWithWordInSecondPart());
        Put("mail.EML", MailWithQuotedPrintableWord());
        Put("doc.pdf", PdfWithWord());
    }

    TempDir dir_;
};

// Keeps the defaults instead of taking Installed(), so the tests that use it do not depend on the
// machine having the suite.
TextExtractorSetup NoOfficeSuite() {
    TextExtractorSetup setup;
    return setup;
}

TEST_F(FullTextSearchTest, EachKindOfItemIsSearchedThroughItsText) {
    struct Case {
        const char* name;
        ItemInfo item;
        int hit;
    };
    // An attached text is found at levels 0, 1 and 2, while a plain text file is searched at level
    // 3 alone and pages, archives, mails and PDFs hit at level 1. If an attached text is named but
    // missing, the item's own file is not used instead: plain.txt holds the word and still gives
    // no hit. The reverse holds for the image page: scan.tif.TXT exists, but the item names no
    // text extension.
    const std::vector<Case> cases = {
        {"attached text at level 0", Item("scan", "tif", 0, 1, "TXT"), 1},
        {"attached text at level 1", Item("scan", "tif", 1, 1, "TXT"), 1},
        {"attached text at level 2", Item("scan", "tif", 2, 1, "TXT"), 1},
        {"attached CP932 text", Item("sjisscan", "tif", 0, 1, "txt"), 1},
        {"attached text missing", Item("plain", "txt", 3, 1, "TXT"), 0},
        {"image page without text", Item("scan", "tif", 3, 1), 0},
        {"text file at level 3", Item("plain", "txt", 3), 1},
        {"CP932 text file at level 3", Item("sjis", "txt", 3), 1},
        {"text file without the word", Item("nothing", "txt", 3), 0},
        {"text file at level 0", Item("plain", "txt", 0), 0},
        {"text file at level 2", Item("plain", "txt", 2), 0},
        {"text file at level 4", Item("plain", "txt", 4), 0},
        {"page at level 0", Item("lower", "html", 0), 0},
        {"page at level 2", Item("lower", "html", 2), 0},
        {"lower-case html", Item("lower", "html", 1), 1},
        {"upper-case HTM", Item("UPPER", "HTM", 1), 1},
        {"word split only by a tag", Item("nothing", "html", 1), 0},
        {"archive, word in the second page", Item("archive", "mht", 1), 1},
        {"MHTML archive", Item("archive", "MHTML", 1), 1},
        {"mail with a quoted-printable part", Item("mail", "EML", 1), 1},
        {"PDF", Item("doc", "pdf", 1), 1},
        {"office document without the suite", Item("report", "doc", 1), 0},
        {"plain text at level 1", Item("plain", "txt", 1), 0},
    };
    PutUsualFiles();
    const auto driver = Driver(NoOfficeSuite());
    // One driver serves all rows, so a hit must not carry over to the rows after it.
    for (const Case& c : cases)
        EXPECT_EQ(Hit(*driver, c.item), c.hit) << c.name;
    // No working text may be left behind once the searches are done.
    EXPECT_FALSE(std::filesystem::exists(platform::JoinPath(work(), "swork.TXT")));
}

// "2.htm" sorts after "10.htm" by name; the parts are joined by number.
TEST_F(FullTextSearchTest, ArchivePartsAreJoinedInTheOrderOfTheirNumbers) {
    std::string archive =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"=_b\"\r\n\r\n";
    // Eleven parts are needed for the number 10 to occur. Parts 2 and 10 hold text and the rest
    // are empty paragraphs, so the two halves become neighbours in the joined text.
    for (int part = 0; part <= 10; ++part) {
        const std::string text = part == 2 ? "前半" : part == 10 ? "後半" : "";
        archive +=
            "--=_b\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n<p>" + text + "</p>\r\n";
    }
    Put("parts.mht", archive + "--=_b--\r\n");
    // Carriage returns and line feeds between the parts are passed over.
    EXPECT_EQ(Hit(*Driver(NoOfficeSuite(), {"前半後半"}), Item("parts", "mht", 1)), 1);
    // Joining by name would put part 10 first and produce exactly this string, so the miss rules
    // that order out.
    EXPECT_EQ(Hit(*Driver(NoOfficeSuite(), {"後半前半"}), Item("parts", "mht", 1)), 0);
}

// An item whose text cannot be made was searched in the text of the item
// before it.
TEST_F(FullTextSearchTest, AnItemWhoseTextCannotBeMadeNeverHitsInThePreviousItemsText) {
    struct Case {
        const char* name;
        ItemInfo item;
    };
    const std::vector<Case> cases = {
        {"page deleted", Item("gone", "html", 1)},
        {"archive deleted", Item("gone", "mht", 1)},
        {"PDF deleted", Item("gone", "pdf", 1)},
        {"text file deleted", Item("gone", "txt", 3)},
        {"folder in place of a page", Item("dir", "html", 1)},
        {"folder in place of a text", Item("dir", "txt", 3)},
        {"not an archive", Item("bad", "eml", 1)},
        {"empty PDF", Item("empty", "pdf", 1)},
    };
    PutUsualFiles();
    // A folder can be opened like a file on Linux and fails only when read, so this is a different
    // failure from a missing file.
    std::filesystem::create_directories(folder() + "/dir.html");
    std::filesystem::create_directories(folder() + "/dir.txt");
    Put("bad.eml", "no mail at all");
    Put("empty.pdf", "");
    // Shared by all pairs, because text left over from an item can only show in a driver that is
    // used again.
    const auto driver = Driver(NoOfficeSuite());
    for (const Case& c : cases) {
        // The items before cover a page, an archive, a PDF and a CP932 text, so each of the 8
        // failing items is tried after four ways of making text, 32 pairs in all.
        for (const ItemInfo& before : {Item("lower", "html", 1), Item("archive", "mht", 1),
                                       Item("doc", "pdf", 1), Item("sjis", "txt", 3)}) {
            // Without a hit here the driver would hold no text with the word, and the miss that
            // follows would prove nothing.
            ASSERT_EQ(Hit(*driver, before), 1) << before.Title;
            EXPECT_EQ(Hit(*driver, c.item), 0) << c.name << " after " << before.ItemExt;
        }
    }
}

TEST(FullTextSearchExpressionTest, TermsAreWrittenForTheirKindAndJoined) {
    struct Case {
        std::vector<std::string> terms;
        int kind;
        std::string expression;
    };
    // The stars stand on the side where the word may go on: "a*" for a word start, "*a" for a word
    // end. A quote inside a term is copied as it is; such a term is refused when it is registered,
    // as the next test shows. No terms give an empty expression.
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, search::kMatchAnywhere, "*a* #or# *b* #or# *c*"},
        {{"a"}, search::kMatchWholeWord, "\"a\""},
        {{"a", "b"}, search::kMatchWordStart, "a* #or# b*"},
        {{"a", "b"}, search::kMatchWordEnd, "*a #or# *b"},
        {{"a\"b"}, search::kMatchAnywhere, "*a\"b*"},
        {{}, search::kMatchAnywhere, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildSearchExpression(c.terms, c.kind), c.expression) << c.expression;
}

TEST(FullTextSearchExpressionTest, RefusedTermsAndFoldersFailWithTheirText) {
    TempDir dir;
    CFullTextSearch driver(NoOfficeSuite());
    EXPECT_FALSE(driver.InitFulltextSearch(""));
    EXPECT_EQ(driver.m_strError, "DllPathが長すぎます。");
    // Emptied so that the next comparison cannot be met by the text of the failure before.
    driver.m_strError.clear();
    // The slash and PATH_MAX letters make a path one character over the system's limit.
    EXPECT_FALSE(driver.InitFulltextSearch("/" + std::string(PATH_MAX, 'a')));
    EXPECT_EQ(driver.m_strError, "DllPathが長すぎます。");
    // A folder longer than the 260 bytes of old is taken.
    const std::string deep = dir / std::string(255, 'd') + "/" + std::string(100, 'e');
    // Two levels are needed because a single name may be at most 255 bytes on the usual Linux file
    // systems. Together the names pass 350 bytes.
    std::filesystem::create_directories(deep);
    // The refusals below have to come from the terms, so the driver must have a valid folder
    // first.
    ASSERT_TRUE(driver.InitFulltextSearch(deep));

    const std::vector<std::string> quoted = {"a\"b"};
    for (const int kind : {search::kMatchAnywhere, search::kMatchWholeWord}) {
        driver.m_strError.clear();
        EXPECT_FALSE(driver.RegisterSearchString(1, quoted, kind));
        EXPECT_EQ(driver.m_strError, "RegisterSearchStringでのエラー");
    }
    // The count decides, not the vector: one term is passed both times, yet -1 and 0 are refused.
    // They give different messages, so m_strError needs no clearing between them.
    EXPECT_FALSE(driver.RegisterSearchString(-1, quoted, search::kMatchAnywhere));
    EXPECT_EQ(driver.m_strError, "String1パラメーターが設定されていません。:RegisterString");
    EXPECT_FALSE(driver.RegisterSearchString(0, quoted, search::kMatchAnywhere));
    EXPECT_EQ(driver.m_strError, "RegisterSearchStringでのエラー");
}

// Without "soffice" on PATH an office document gives no hit, and the rest is
// searched as before.
TEST_F(FullTextSearchTest, WithoutTheOfficeSuiteOnlyOfficeDocumentsGiveNoHit) {
    PutUsualFiles();
    std::filesystem::create_directories(dir_ / "empty");
    // Has to be set before Installed() is called, or a suite present on the machine would be
    // found.
    const ScopedEnvironment path("PATH", dir_ / "empty");
    const TextExtractorSetup setup = TextExtractorSetup::Installed();
    ASSERT_TRUE(setup.tools.officeConverter.empty());
    const auto driver = Driver(setup);
    // Comes first so that the searches after it also show that a failed office document leaves the
    // driver usable.
    EXPECT_EQ(Hit(*driver, Item("report", "doc", 1)), 0);
    EXPECT_EQ(Hit(*driver, Item("plain", "txt", 3)), 1);
    EXPECT_EQ(Hit(*driver, Item("lower", "html", 1)), 1);
    EXPECT_EQ(Hit(*driver, Item("doc", "pdf", 1)), 1);
}

// The suite found first on PATH receives the item's path as one argument,
// however it is spelt; only a run that ends well gives text.
TEST_F(FullTextSearchTest, TheSuiteOnPathReceivesTheItemsPathIntact) {
    struct Case {
        const char* name;
        std::string commands;
        int hit;
    };
    // The first row writes the word and then exits with 1, so its miss comes from the exit status
    // and not from missing text. In the second, the shell's printf turns the octal escapes into EF
    // BB BF, the UTF-8 byte order mark, which must not hinder the match. The hit also comes
    // although "x.txt" is not named after the item.
    const std::vector<Case> cases = {
        {"fails", "printf '請求書' > \"$out/x.txt\"; exit 1", 0},
        {"writes the text", "printf '\\357\\273\\277請求書' > \"$out/x.txt\"", 1},
    };
    // A leading dash could be taken for an option, and the blanks and both kinds of quotes would
    // break a command line put together for a shell.
    const std::string title = "-請求 'a' \"b\"  書";
    const std::string odd = "my docs 'q' \"x\" 日本";
    WriteFile(dir_ / odd + "/" + title + ".doc", "document");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeOffice fake = MakeFakeOffice(dir_, c.commands);
        // The fake's folder goes first so that it wins over an installed suite; the old PATH stays
        // behind it for other programs.
        const ScopedEnvironment path("PATH", fake.folder + ":" + std::getenv("PATH"));
        const auto driver = Driver(TextExtractorSetup::Installed());
        int hit = -1;
        // Called directly because Hit searches in folder(), and here the folder's own name is part
        // of the test.
        EXPECT_TRUE(driver->DirectSearchFirst(dir_ / odd, Item(title, "doc", 1), hit));
        EXPECT_EQ(hit, c.hit);
        const std::string arguments = ReadFile(fake.arguments);
        // The script writes one argument to a line. The line feed in front therefore requires the
        // path to be a whole argument, not the tail of one, and the end of the text requires it to
        // be the last.
        EXPECT_TRUE(arguments.ends_with("\n" + dir_ / odd + "/" + title + ".doc\n")) << arguments;
    }
}

// Documents made by the suite itself, read back under the default locale
// and the C locale, in which the plain text filter loses Japanese.
class OfficeSuiteTest : public FullTextSearchTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(OfficeSuiteTest, ADocumentMadeByTheSuiteHitsAJapaneseWord) {
    const std::string kind = GetParam();
    TextExtractorSetup setup = TextExtractorSetup::Installed();
    // The real suite is needed here, so the test is skipped where it is missing instead of
    // failing.
    if (setup.tools.officeConverter.empty()) GTEST_SKIP() << "soffice is not installed";
    const bool sheet = kind == "xlsx";
    const std::string source = dir_ / (sheet ? "source.csv" : "source.txt");
    WriteFile(source, sheet ? "品目,金額\n今月の請求書,1200\n" : "今月の請求書です\n");
    // Set and created before OfficeConversion is called, as the command is built from these tools.
    setup.tools.tempDir = dir_ / "tmp";
    std::filesystem::create_directories(setup.tools.tempDir);
    // Uses the search's own command builder the other way round, to turn a text source into a
    // document of the wanted kind.
    platform::OutsideCommand make = OfficeConversion(setup.tools, kind, folder(), source);
    // Placed in front because options must come before the source's path. The text filter names
    // UTF8, so the Japanese source does not depend on the locale.
    make.arguments.insert(make.arguments.begin(),
                          sheet ? "--infilter=CSV:44,34,76" : "--infilter=Text (encoded):UTF8");
    // This test writes no item with Put, so the output folder is made here.
    std::filesystem::create_directories(folder());
    platform::OutsideProcess maker;
    ASSERT_TRUE(maker.Start(make));
    // Wait has to run before Succeeded is asked, which the order of the && ensures. Ending is not
    // enough; the exit must be a good one.
    ASSERT_TRUE(maker.Wait() == platform::OutsideState::Exited && maker.Succeeded());
    const ItemInfo item = Item("source", kind, 1);
    // Without this, a document that was never written would look like a failure of the search.
    ASSERT_TRUE(std::filesystem::exists(folder() + "/source." + kind));
    // The empty string stands for both variables unset, "C" for both set. LC_ALL overrides LANG,
    // so changing LANG alone would have no effect where LC_ALL is set.
    for (const char* locale : {"", "C"}) {
        SCOPED_TRACE(locale);
        const ScopedEnvironment lang("LANG",
                                     *locale ? std::optional<std::string>(locale) : std::nullopt);
        const ScopedEnvironment all("LC_ALL",
                                    *locale ? std::optional<std::string>(locale) : std::nullopt);
        // A new driver for each locale, so text read under the first cannot answer for the second.
        EXPECT_EQ(Hit(*Driver(setup), item), 1);
    }
}

// One text document and one spreadsheet; the test chooses its source and input filter by comparing
// with "xlsx", so a further kind would be made from the plain text source.
INSTANTIATE_TEST_SUITE_P(Kinds, OfficeSuiteTest, ::testing::Values("docx", "xlsx"));

}  // namespace
