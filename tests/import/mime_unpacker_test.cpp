/*
 * Feeds mail and archive texts to the MIME unpacker and checks which text parts come out and in
 * what form. The table of cases works on strings through UnpackMimeText. The later tests go
 * through UnpackMhtFile, which writes the parts as numbered .htm files, and on to
 * ConvertHtmlToText, which must turn them into UTF-8 using the charset the unpacker noted.
 */
#include "import/mime_unpacker.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "import/html_text.h"
#include "tests/import/iconv_oracle.h"
#include "tests/support/test_environment.h"

namespace {

using import_testing::Iconv;
using testing_support::ReadFile;
using testing_support::SortedNames;
using testing_support::TempDir;
using testing_support::WriteFile;
using Parts = std::optional<std::vector<std::string>>;

// The start shared by the multipart cases. It ends inside the preamble, which must not turn up in
// a result, and its boundary holds "=" signs, as quoted-printable text does.
const std::string kMailHeader =
    "From: a@example.com\r\nSubject: test\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"==b==\"\r\n\r\npreamble\r\n";

TEST(MimeUnpackerTest, EdgeCases) {
    struct Case {
        const char* name;
        std::string mime;
        // No value means the top header cannot be used. An empty list means the header was
        // accepted but no text part was taken.
        Parts parts;
    };
    // A declared charset is put before the text as a comment line, in lower case; without one the
    // text stands alone. Plain and quoted-printable lines end in CR LF even if the mail had LF. In
    // base64, characters outside the alphabet are skipped: "YW*J!j" reads as "YWJj", which is
    // "abc", and no line end is added. Parts of a nested multipart join the same flat list.
    const Case cases[] = {
        {"mail with a quoted-printable text and a base64 picture",
         kMailHeader +
             "--==b==\r\nContent-Type: text/plain; charset=\"iso-8859-1\"\r\n"
             "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
             "caf=E9 au lait, a long line that is=\r\n continued=3D\r\n"
             "--==b==\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             "R0lGODlhAQABAAAAACw=\r\n--==b==--\r\n",
         std::vector<std::string>{"<!-- MIME charset=iso-8859 -->\r\n"
                                  "caf\xE9 au lait, a long line that is continued=\r\n"}},
        {"single text/html part in euc-jp",
         "MIME-Version: 1.0\nContent-Type: text/html; charset=EUC-JP\n\n<p>\xC6\xFC</p>\n",
         std::vector<std::string>{"<!-- MIME charset=euc-jp -->\r\n<p>\xC6\xFC</p>\r\n"}},
        {"lower-case quoted-printable hex",
         kMailHeader + "--==b==\r\nContent-Type: text/html\r\n"
                       "Content-Transfer-Encoding: Quoted-Printable\r\n\r\n=e6=97=a5 =3d =XY "
                       "=\r\n--==b==--\r\n",
         std::vector<std::string>{"\xE6\x97\xA5 = =XY "}},
        {"base64 with characters outside the alphabet",
         kMailHeader + "--==b==\r\nContent-Type: text/plain\r\n"
                       "Content-Transfer-Encoding: base64\r\n\r\nYW*J!j\r\nZGVm\r\n--==b==\r\n",
         std::vector<std::string>{"abcdef"}},
        {"nested multipart",
         kMailHeader + "--==b==\r\nContent-Type: multipart/alternative; boundary=\"=in=\"\r\n\r\n"
                       "--=in=\r\nContent-Type: text/plain; "
                       "charset=utf-8\r\n\r\ninner\r\n--=in=--\r\n--==b==--\r\n",
         std::vector<std::string>{"<!-- MIME charset=utf-8 -->\r\ninner\r\n"}},
        {"a part without end runs to the end of the file",
         kMailHeader + "--==b==\r\nContent-Type: text/plain\r\n\r\nlast line",
         std::vector<std::string>{"last line"}},
        {"header block holding the type before the version",
         "Content-Type: multipart/mixed; boundary=\"===x\"\nMIME-Version: 1.0\n\n"
         "--===x\nContent-Type: text/plain\n\nbody\n--===x--\n",
         std::vector<std::string>{"body\r\n"}},
        {"no boundary line at all", kMailHeader + "text\r\n", std::vector<std::string>{}},
        {"a part without a type ends the unpacking",
         kMailHeader + "--==b==\r\nX-Other: 1\r\n\r\nskipped\r\n--==b==\r\n"
                       "Content-Type: text/plain\r\n\r\nnot reached\r\n",
         std::vector<std::string>{}},
        {"no MIME-Version", "Content-Type: text/html\n\n<p>x</p>\n", std::nullopt},
        {"a top-level type that is not text", "MIME-Version: 1.0\nContent-Type: image/gif\n\n",
         std::nullopt},
        {"a boundary without quotes",
         "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=abc\n\n--abc\n", std::nullopt},
        {"an unclosed quote",
         "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"abc\n\n--abc\n",
         std::nullopt},
        {"no boundary before the end", "MIME-Version: 1.0\nContent-Type: multipart/mixed;\n",
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnpackMimeText(c.mime), c.parts) << c.name;
}

TEST(MimeUnpackerTest, LowerCaseQuotedPrintableHexIsDecoded) {
    // Both cases of hex digits must give the same bytes: =c3=a9 and =C3=A9 are each "é" in UTF-8.
    const std::string mime =
        "MIME-Version: 1.0\nContent-Type: text/plain\n"
        "Content-Transfer-Encoding: quoted-printable\n\n=c3=a9t=C3=A9\n";
    EXPECT_EQ(UnpackMimeText(mime), (std::vector<std::string>{"été\r\n"}));
}

TEST(MimeUnpackerTest, UnpackedPartsBecomeUtf8TextThroughConvertHtmlToText) {
    const std::string sjis = Iconv("UTF-8", "CP932", "<p>シフトJISの頁</p>").value();
    const std::string jis = Iconv("UTF-8", "ISO-2022-JP", "JISの本文").value();
    const std::string euc = Iconv("UTF-8", "EUC-JP", "<b>EUCの頁</b>").value();
    std::string eucQuoted;
    // Builds quoted-printable text by hand: a byte such as A4 becomes "=A4" from its high and low
    // four bits. ASCII passes unchanged, which is right only because the sample holds no "=".
    for (const char c : euc) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        eucQuoted +=
            byte < 0x80 ? std::string(1, c) : std::string{'=', kHex[byte >> 4], kHex[byte & 15]};
    }
    // Four text parts in four charsets and three transfer encodings, with a picture in between.
    // The second part's charset stands on a continuation line of its header.
    const std::string mime =
        kMailHeader +
        "--==b==\r\nContent-Type: text/html; charset=shift_jis\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\n" +
        "PHA+g1aDdINnSklTgsyVxTwvcD4=\r\n" +
        "--==b==\r\nContent-Type: text/plain;\r\n\tcharset=\"ISO-2022-JP\"\r\n\r\n" + jis + "\r\n" +
        "--==b==\r\nContent-Type: image/png\r\n\r\nnot text\r\n" +
        "--==b==\r\nContent-Type: text/html; charset=euc-jp\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
        eucQuoted + "\r\n" +
        "--==b==\r\nContent-Type: text/html; "
        "charset=utf-8\r\n\r\n<i>UTF-8の頁</i>\r\n--==b==--\r\n";
    // Ties the fixed base64 line to the converted sample: the 8 bytes after "<p>" must be the ones
    // encoded there.
    ASSERT_EQ(sjis.substr(3, 8), "\x83\x56\x83\x74\x83\x67JI");  // the base64 above
    TempDir dir;
    WriteFile(dir / "mail.eml", mime);
    // Creates the output folder, which UnpackMhtFile does not do itself. The file must still be
    // there afterwards.
    WriteFile(dir / "out/keep", "");
    ASSERT_TRUE(UnpackMhtFile(dir / "mail.eml", dir / "out"));
    // The picture gets no file and uses up no number, so the last text is 3 and not 4.
    EXPECT_EQ(SortedNames(dir / "out"),
              (std::vector<std::string>{"0.htm", "1.htm", "2.htm", "3.htm", "keep"}));
    // The leading line end is what remains of the charset comment line once the comment is
    // dropped. The first text has none at its end because its part was base64.
    const char* texts[] = {"\r\nシフトJISの頁", "\r\nJISの本文\r\n", "\r\nEUCの頁\r\n",
                           "\r\nUTF-8の頁\r\n"};
    for (int n = 0; n < 4; ++n) {
        const std::string part = dir / ("out/" + std::to_string(n) + ".htm");
        ASSERT_TRUE(ConvertHtmlToText(part, part + ".txt"));
        EXPECT_EQ(ReadFile(part + ".txt"), texts[n]) << n;
    }
}

TEST(MimeUnpackerTest, UnpackMhtFileAnswersFalseOnUnreadableFilesAndUnwritableFolders) {
    TempDir dir;
    const std::string mime = "MIME-Version: 1.0\nContent-Type: text/plain\n\nbody\n";
    WriteFile(dir / "mail.eml", mime);
    EXPECT_FALSE(UnpackMhtFile(dir / "missing.eml", dir.path()));
    // A missing output folder is a failure; it is not created.
    EXPECT_FALSE(UnpackMhtFile(dir / "mail.eml", dir / "no-folder"));
    const testing_support::FilePermissionsApply asAUser;
    // Written before the mode changes, since 0500 lets nobody bound by it create a file in the
    // folder. Write permission is given back after the check, as entries of such a folder could
    // not be deleted either.
    WriteFile(dir / "locked/keep", "");
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    EXPECT_FALSE(UnpackMhtFile(dir / "mail.eml", dir / "locked"));
    ::chmod((dir / "locked").c_str(), 0700);
    WriteFile(dir / "plain.txt", "no MIME here\n");
    // A readable file without a MIME header also counts as a failure, so false does not by itself
    // mean a disk error.
    EXPECT_FALSE(UnpackMhtFile(dir / "plain.txt", dir.path()));
}

}  // namespace
