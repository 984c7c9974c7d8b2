/*
 * Feeds small hand-made pages to the charset detection and the HTML-to-text conversion and
 * compares whole results. Detection is tested on files, since it takes a path, while most
 * conversions run in memory through HtmlToText. The file-to-file ConvertHtmlToText is then checked
 * for its result and its failures. Japanese pages are written in the source as UTF-8 and turned
 * into the other charsets by iconv, so the expected bytes don't come from the code under test.
 */
#include "import/html_text.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "import/html_charset.h"
#include "platform/utf8.h"
#include "tests/import/iconv_oracle.h"
#include "tests/support/test_environment.h"

namespace {

using import_testing::Iconv;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Text the charset can't hold makes value() throw, so a badly chosen sample fails its test instead
// of running it on an empty page.
std::string Encoded(const char* charset, std::string_view utf8) {
    return Iconv("UTF-8", charset, utf8).value();
}

TEST(HtmlCharsetTest, DeclaredSniffedAndUtf8Pages) {
    struct Case {
        const char* name;
        std::string page;
        HtmlCharset kind;
    };
    // The raw bytes after some declarations are there to disagree with them: \x88\x9F is not valid
    // UTF-8, yet the page declared utf-8 must still come out as Utf8. A declaration therefore
    // outranks what the bytes look like.
    const Case cases[] = {
        {"meta euc-jp", "<meta charset=\"EUC-JP\">\n\x88\x9F", HtmlCharset::EucJp},
        {"meta x-euc", "<META content=\"text/html; charset=x-euc\">", HtmlCharset::EucJp},
        {"comment iso-2022-jp", "<!-- MIME charset=iso-2022-jp -->\nabc", HtmlCharset::Iso2022Jp},
        {"meta shift_jis", "<meta charset=Shift_JIS>\n\xA4\xA2", HtmlCharset::ShiftJis},
        {"meta x-sjis", "<meta charset=x-sjis>", HtmlCharset::ShiftJis},
        {"meta x-ms-cp932", "<meta charset=x-ms-cp932>", HtmlCharset::ShiftJis},
        {"meta iso-8859-1", "<meta charset=iso-8859-1>\n\xE9t\xE9", HtmlCharset::Unknown},
        {"meta utf-8", "<meta charset=\"utf-8\">\n\x88\x9F", HtmlCharset::Utf8},
        {"the last recorded declaration wins", "<meta charset=utf-8>\n<meta charset=shift_jis>",
         HtmlCharset::ShiftJis},
        {"euc-jp decides at once", "<meta charset=euc-jp>\n<meta charset=shift_jis>",
         HtmlCharset::EucJp},
        {"charset outside meta is no declaration", "charset=euc-jp\n", HtmlCharset::Unknown},
        {"sniffed Shift-JIS", "<p>" + Encoded("CP932", "日本語のページ") + "</p>",
         HtmlCharset::ShiftJis},
        // Any byte 0xE0 to 0xFE makes EUC-JP text Shift-JIS; kana have none.
        {"sniffed EUC-JP", "<p>" + Encoded("EUC-JP", "かなのページ") + "</p>", HtmlCharset::EucJp},
        {"sniffed ISO-2022-JP", "<p>" + Encoded("ISO-2022-JP", "日本語のページ") + "</p>",
         HtmlCharset::Iso2022Jp},
        {"sniffed UTF-8", "<p>日本語のページ</p>\n<p>é</p>", HtmlCharset::Utf8},
        {"UTF-8 broken by one byte is sniffed as before", "<p>日本語\xE9</p>",
         HtmlCharset::ShiftJis},
        {"ASCII", "<p>plain</p>", HtmlCharset::Unknown},
        {"empty", "", HtmlCharset::Unknown},
    };
    TempDir dir;
    // One file is rewritten for each case, so the answer must come from its present content.
    for (const Case& c : cases) {
        WriteFile(dir / "page.htm", c.page);
        EXPECT_EQ(DetectHtmlCharset(dir / "page.htm"), c.kind) << c.name;
    }
    // A file that can't be read gives the same answer as a page that shows no charset; callers
    // can't tell the two apart here.
    EXPECT_EQ(DetectHtmlCharset(dir / "missing.htm"), HtmlCharset::Unknown);
}

TEST(HtmlTextTest, PagesOfEveryCharsetBecomeUtf8TextWithoutTags) {
    const std::string body =
        "<html><head><title>題名</title></head>\n"
        "<body><p class=\"x\">日本語の本文、ｶﾀｶﾅ</p><b\n"
        "style=\"color:red\">太字</b>&amp;\n"
        "</body></html>";
    // Tags vanish but the line ends outside them stay, each as \r\n. The leading one is the line
    // of the meta tag added below. The break inside the <b ...> tag goes with the tag, so 太字
    // follows ｶﾀｶﾅ directly. Entities are not decoded: &amp; comes out as it went in.
    const std::string text = "\r\n題名\r\n日本語の本文、ｶﾀｶﾅ太字&amp;\r\n";
    // The body holds half-width katakana, which plain ISO-2022-JP has no escape sequence for; the
    // JP-3 variant has one. The declared name stays iso-2022-jp.
    const std::pair<const char*, const char*> charsets[] = {{"CP932", "shift_jis"},
                                                            {"EUC-JP", "euc-jp"},
                                                            {"ISO-2022-JP-3", "iso-2022-jp"},
                                                            {"UTF-8", "utf-8"}};
    for (const auto& [charset, name] : charsets) {
        const std::string page = "<meta charset=\"" + std::string(name) + "\">\n" + body;
        EXPECT_EQ(HtmlToText(Encoded(charset, page)), text) << charset;
    }
}

TEST(HtmlTextTest, OddPages) {
    struct Case {
        const char* name;
        std::string page;
        std::string text;
    };
    // Well past 2048 bytes, so a reader working in pieces of that size must carry its state across
    // them: no part of the tag may leak out as text.
    const std::string longTag = "<p title=\"" + std::string(5000, 'x') + "\">";
    // Two spellings matter here. "\xFF" and "a" are separate literals because a hex escape takes
    // in every hex digit after it. The zero-byte page is given its length of 11, as a string built
    // from the bare literal would stop at the zero.
    const Case cases[] = {
        {"a tag broken over lines is dropped whole", "a<img\r\nsrc=x\r\n>b\r\nc", "ab\r\nc"},
        {"a tag over 2048 bytes", "a" + longTag + "b", "ab"},
        {"a line over 2048 bytes", std::string(5000, 'y') + "\n", std::string(5000, 'y') + "\r\n"},
        {"an unclosed tag drops the rest", "a<b c\nd", "a"},
        {"a stray > is text", "a>b", "a>b"},
        {"Latin-1 declared", "<meta charset=iso-8859-1>\n\xE9t\xE9", "\r\nété"},
        {"bad UTF-8 declared",
         "<meta charset=utf-8>\n\xFF"
         "a",
         "\r\n\xEF\xBF\xBD"
         "a"},
        // A lone lead byte is copied, and reads as the Shift-JIS byte it is.
        {"bad EUC-JP",
         "<meta charset=euc-jp>\n\xB0"
         "a\x8E",
         "\r\nｰa\xEF\xBF\xBD"},
        {"a zero byte ends an EUC-JP line, not its line end", std::string("\xC7\0x-\r\nab<<m", 11),
         "ﾇ\r\nab"},
        {"bad ISO-2022-JP", "<meta charset=iso-2022-jp>\n\x1B$B\x7F!\xFFz",
         "\r\n\x7F!\xEF\xBF\xBDz"},
        {"bad Shift-JIS", "\x81\x20\xA0", "\xEF\xBF\xBD \xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const std::string text = HtmlToText(c.page);
        EXPECT_EQ(text, c.text) << c.name;
        // Checked apart from the comparison, because an expected text that was itself malformed
        // would otherwise pass unnoticed.
        EXPECT_TRUE(platform::IsValidUtf8(text)) << c.name;
    }
}

// The page declares nothing, so Utf8 has to be found from its bytes. The converted file ends
// without \r\n because the page has no line end either.
TEST(HtmlTextTest, Utf8PagesAreACharsetKindOfTheirOwn) {
    TempDir dir;
    WriteFile(dir / "page.htm", "<p>検索できる本文</p>");
    EXPECT_EQ(DetectHtmlCharset(dir / "page.htm"), HtmlCharset::Utf8);
    ASSERT_TRUE(ConvertHtmlToText(dir / "page.htm", dir / "page.txt"));
    EXPECT_EQ(ReadFile(dir / "page.txt"), "検索できる本文");
}

TEST(HtmlTextTest, ConvertHtmlToTextAnswersFalseWhenAFileCannotBeReadOrWritten) {
    TempDir dir;
    WriteFile(dir / "page.htm", "<p>text</p>");
    EXPECT_FALSE(ConvertHtmlToText(dir / "missing.htm", dir / "a.txt"));
    // ReadFile answers with this marker for an absent file: a source that can't be read must not
    // leave an empty target behind.
    EXPECT_EQ(ReadFile(dir / "a.txt"), "<missing>");
    EXPECT_FALSE(ConvertHtmlToText(dir / "page.htm", dir / "no-folder/a.txt"));
    // Root may write whatever the mode bits say, so the locked folder below proves something only
    // for an ordinary user. The object has to live until the last conversion is done.
    const testing_support::FilePermissionsApply asAUser;
    WriteFile(dir / "locked/keep", "");
    // Mode 0500 lets the folder be listed and entered but takes no new file. It goes back to 0700
    // at the end, because entries can't be removed from a folder without write permission.
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    EXPECT_FALSE(ConvertHtmlToText(dir / "page.htm", dir / "locked/a.txt"));
    ::chmod((dir / "locked").c_str(), 0700);
}

}  // namespace
