/*
 * Packs small sites from a temporary folder into MHT archives and has Python's email package read
 * them back, so the packer is judged by an independent parser. The usual path is to write the
 * files, call Pack, and compare the reader's report and the decoded parts with what was written.
 * Part 0 is the page itself, with its packed references changed to file locations. Further tests
 * cover references that must stay untouched, a change of charset, long header lines and failures.
 */
#include "import/mht_packer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "import/mime_unpacker.h"
#include "platform/outside_process.h"
#include "tests/import/iconv_oracle.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Reads a MIME file with python3's email package: the top-level type and
// the defects found, then per part its type and location, its decoded bytes
// written to "N" in the output folder.
constexpr const char* kReader = R"(
import email, email.policy, os, sys
with open(sys.argv[1], 'rb') as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
out = sys.argv[2]
names = lambda defects: ' '.join(type(d).__name__ for d in defects)
lines = [message.get_content_type(), 'defects: ' + names(message.defects)]
for n, part in enumerate(message.iter_parts()):
    with open(os.path.join(out, str(n)), 'wb') as f:
        f.write(part.get_payload(decode=True))
    lines.append('%s %s %s' % (part.get_content_type(), str(part['Content-Location']).strip(),
                                names(part.defects)))
with open(os.path.join(out, 'report'), 'w') as f:
    f.write('\n'.join(lines) + '\n')
)";

// The report of the reader on `mht`, its parts' bytes in `out`.
std::string ReadWithPython(const std::string& mht, const std::string& out) {
    // The script opens its output files in this folder and does not create it.
    std::filesystem::create_directories(out);
    platform::OutsideProcess python;
    const std::string program = platform::FindProgram("python3");
    // Failures come back as text in place of the report, so the failed comparison in the test
    // shows the reason.
    if (program.empty()) return "<no python3>";
    if (!python.Start({.program = program, .arguments = {"-c", kReader, mht, out}}))
        return "<not started>";
    python.Wait();
    return python.Succeeded() ? ReadFile(out + "/report") : "<failed>";
}

std::string Gif(char colour) {
    // The length 13 is needed because the header holds zero bytes, at which a plain C string would
    // end. The colour byte tells one picture from another.
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + colour + std::string(20, '\xFF');
}

class MhtPackerTest : public ::testing::Test {
protected:
    // The site is a folder of its own below dir, so archives and files meant to lie outside the
    // page's folder can be put beside it.
    std::string site() const { return dir / "site"; }

    TempDir dir;
    // One packer serves every Pack call of a test, so nothing may carry over from one archive to
    // the next.
    MhtPacker packer;
};

TEST_F(MhtPackerTest, PackedArchiveReadsBackWithPythonsEmailPackage) {
    // Mixes references to pack (bare, quoted, in a frame) with ones to leave alone: a drive path,
    // a web address, a missing file and the target of a link.
    const std::string page =
        "<html><head><link rel=stylesheet href=\"style.css\"></head>\n"
        "<body><img src=\"img/a.gif\"><img SRC='C:\\pictures\\b.gif'>\n"
        "<iframe src=./sub/frame.htm></iframe><a href=\"img/a.gif\">link</a>\n"
        "<img src=\"http://example.com/c.gif\"><img src=\"missing.gif\"></body></html>";
    WriteFile(site() + "/page.htm", page);
    WriteFile(site() + "/style.css", "body { color: red }");
    WriteFile(site() + "/img/a.gif", Gif('\x10'));
    // The frame's own references are followed too, relative to sub/. The style sheet and a.gif,
    // named here a second time, do not become second parts.
    WriteFile(site() + "/sub/frame.htm",
              "<link href=\"../style.css\" rel=stylesheet><img src=\"..\\img\\a.gif\">"
              "<script src=\"s.js\"></script><embed src=\"d.wav\"><img src=\"x.unknown\">");
    WriteFile(site() + "/sub/s.js", "var x = 1;");
    WriteFile(site() + "/sub/d.wav", "RIFF");
    WriteFile(site() + "/sub/x.unknown", std::string(200, '\0'));
    ASSERT_TRUE(packer.Pack(site() + "/page.htm", dir / "page.mht"));

    // Locations hold the folder's real path, which differs from dir's if a symbolic link lies on
    // the way.
    const std::string root = std::filesystem::canonical(site()).string();
    const std::string loc = "file://" + root;
    // The blanks before the line ends belong to the report: defects would be named after them, so
    // nothing there means a clean parse.
    EXPECT_EQ(ReadWithPython(dir / "page.mht", dir / "read"),
              "multipart/related\n"
              "defects: \n"
              "text/html " +
                  loc +
                  "/page.htm \n"
                  "text/css " +
                  loc +
                  "/style.css \n"
                  "image/gif " +
                  loc +
                  "/img/a.gif \n"
                  "text/html " +
                  loc +
                  "/sub/frame.htm \n"
                  "application/x-javascript " +
                  loc +
                  "/sub/s.js \n"
                  "audio/wav " +
                  loc +
                  "/sub/d.wav \n"
                  "none/none " +
                  loc + "/sub/x.unknown \n");
    EXPECT_EQ(ReadFile(dir / "read/1"), "body { color: red }");
    EXPECT_EQ(ReadFile(dir / "read/2"), Gif('\x10'));
    // A file of unknown type is packed with its bytes unchanged, zero bytes included.
    EXPECT_EQ(ReadFile(dir / "read/6"), std::string(200, '\0'));
    // Only references that became parts are rewritten, and the new value is always quoted, even
    // where the page had none. The link keeps its relative address although a.gif is packed for
    // the image.
    EXPECT_EQ(ReadFile(dir / "read/0"),
              "<html><head><link rel=stylesheet href=\"" + loc +
                  "/style.css\"></head>\n"
                  "<body><img src=\"" +
                  loc +
                  "/img/a.gif\"><img SRC='C:\\pictures\\b.gif'>\n"
                  "<iframe src=\"" +
                  loc +
                  "/sub/frame.htm\"></iframe><a href=\"img/a.gif\">link</a>\n"
                  "<img src=\"http://example.com/c.gif\"><img src=\"missing.gif\"></body></html>");
    const std::string archive = ReadFile(dir / "page.mht");
    EXPECT_TRUE(archive.starts_with("From: <Mortena html2mht proc.>\r\nSubject: \r\n"));
    EXPECT_TRUE(archive.ends_with("\r\n------=_NextPart_000--\r\n"));
    EXPECT_EQ(archive.find("\n\n"), std::string::npos) << "every line ends with CR LF";
}

TEST_F(MhtPackerTest, PackerWritesTheClosingBoundary) {
    WriteFile(site() + "/page.htm", "<p>x</p>");
    ASSERT_TRUE(packer.Pack(site() + "/page.htm", dir / "page.mht"));
    // The first 28 characters are the two top lines of the report, 18 + 10. Python names a missing
    // closing boundary as a defect, which would stand before the second line end.
    EXPECT_EQ(ReadWithPython(dir / "page.mht", dir / "read").substr(0, 28),
              "multipart/related\ndefects: \n");
    // The own reader takes the archive too, the page being no text part of
    // it (it is stored as text/html in base64: one text part).
    EXPECT_EQ(UnpackMimeText(ReadFile(dir / "page.mht")), (std::vector<std::string>{"<p>x</p>"}));
}

TEST_F(MhtPackerTest, ReferencesInTheirEdgeCases) {
    struct Case {
        const char* name;
        std::string page;
        std::vector<std::string> files;  // written beside the page as "name"
        std::string packedPage;          // with "@" for the folder's location
        // Counts the page too, so a page with nothing packed has 1.
        int parts;
    };
    // The file name on this page is in Shift-JIS bytes and must be converted before the file can
    // be found. The new location uses numeric references, which are plain ASCII and so fit the
    // page's charset. The first 9 characters kept below are "<img src=".
    const std::string kShiftJisPage =
        import_testing::Iconv("UTF-8", "CP932", "<img src=\"画像.gif\">").value();
    const Case cases[] = {
        {"a relative image and one on a drive",
         "<img src=img/a.gif><img src=\"C:\\a.gif\">",
         {"img/a.gif"},
         "<img src=\"@/img/a.gif\"><img src=\"C:\\a.gif\">",
         2},
        {"a stylesheet of two pages packed once",
         "<link href=s.css><iframe src=b.htm></iframe>",
         {"s.css", "b.htm"},
         "<link href=\"@/s.css\"><iframe src=\"@/b.htm\"></iframe>",
         3},
        {"a folder is not packed", "<img src=\"img\">", {"img/x"}, "<img src=\"img\">", 1},
        {"a tag over 2048 bytes is left alone",
         "<img alt=\"" + std::string(3000, 'x') + "\" src=a.gif>",
         {"a.gif"},
         "<img alt=\"" + std::string(3000, 'x') + "\" src=a.gif>",
         1},
        {"an unclosed tag", "<img src=a.gif", {"a.gif"}, "<img src=a.gif", 1},
        {"a Japanese name on a Shift-JIS page",
         kShiftJisPage,
         {"画像.gif"},
         kShiftJisPage.substr(0, 9) + "\"@/&#30011;&#20687;.gif\">",
         2},
    };
    for (const Case& c : cases) {
        TempDir folder;
        WriteFile(folder / "page.htm", c.page);
        // Files ending in .htm name s.css themselves, which is how the style sheet comes to be
        // used by two pages: page.htm, s.css and b.htm make 3 parts, not 4.
        for (const std::string& file : c.files)
            WriteFile(folder / file, file.ends_with(".htm") ? "<link href=\"s.css\">" : "bytes");
        ASSERT_TRUE(packer.Pack(folder / "page.htm", dir / "page.mht")) << c.name;
        const std::string read = dir / "read";
        // Clears the parts of the case before, whose page could otherwise be compared if this
        // reading failed.
        std::filesystem::remove_all(read);
        const std::string report = ReadWithPython(dir / "page.mht", read);
        // The report has one line for each part after the two for type and defects.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), c.parts + 2) << c.name << report;
        std::string expected = c.packedPage;
        const std::string loc = "file://" + std::filesystem::canonical(folder.path()).string();
        for (std::size_t at; (at = expected.find('@')) != std::string::npos;)
            expected.replace(at, 1, loc);
        EXPECT_EQ(ReadFile(read + "/0"), expected) << c.name;
    }
}

TEST_F(MhtPackerTest, AnIso2022JpPageIsPackedAsUtf8DeclaringIt) {
    // The bytes and the declared charset must change together, or a browser would decode the UTF-8
    // text as ISO-2022-JP. The image reference is still rewritten after the conversion.
    const std::string page =
        "<html><head>\n<meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=ISO-2022-JP\">\n"
        "</head><body>日本語の頁<img src=\"a.gif\"></body></html>\n";
    WriteFile(site() + "/page.htm", import_testing::Iconv("UTF-8", "ISO-2022-JP", page).value());
    WriteFile(site() + "/a.gif", Gif('\x01'));
    ASSERT_TRUE(packer.Pack(site() + "/page.htm", dir / "page.mht"));
    // The report is not needed: if the reading failed, part 0 would be missing and the comparison
    // below would fail.
    ReadWithPython(dir / "page.mht", dir / "read");
    const std::string loc = "file://" + std::filesystem::canonical(site()).string();
    EXPECT_EQ(
        ReadFile(dir / "read/0"),
        "<html><head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
        "</head><body>日本語の頁<img src=\"" +
            loc + "/a.gif\"></body></html>\n");
}

TEST_F(MhtPackerTest, PackerTakesOnlyFilesInsideThePagesFolder) {
    WriteFile(dir / "outside.gif", Gif('\x02'));
    WriteFile(dir / "secret.txt", "secret");
    WriteFile(site() + "/inside.gif", Gif('\x03'));
    // The links must exist, or their references would stay untouched merely because no file was
    // found.
    ASSERT_EQ(::symlink((dir / "secret.txt").c_str(), (site() + "/link.gif").c_str()), 0);
    ASSERT_EQ(::symlink((site() + "/inside.gif").c_str(), (site() + "/near.gif").c_str()), 0);
    // What counts is where a path ends after links and ".." are resolved. The first three end
    // outside the site and stay as written; near.gif ends at inside.gif and is packed under that
    // file's location.
    const std::string page =
        "<img src=\"../outside.gif\"><img src=\"link.gif\">"
        "<img src=\"img/../../secret.txt\"><img src=\"near.gif\">";
    WriteFile(site() + "/page.htm", page);
    ASSERT_TRUE(packer.Pack(site() + "/page.htm", dir / "page.mht"));
    const std::string report = ReadWithPython(dir / "page.mht", dir / "read");
    // Two report lines plus two parts, the page and one picture. Refused references do not make
    // Pack fail.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 4) << report;
    const std::string loc = "file://" + std::filesystem::canonical(site()).string();
    EXPECT_EQ(ReadFile(dir / "read/0"),
              "<img src=\"../outside.gif\"><img src=\"link.gif\">"
              "<img src=\"img/../../secret.txt\"><img src=\"" +
                  loc + "/inside.gif\">");
    EXPECT_EQ(ReadFile(dir / "read/1"), Gif('\x03'));
}

TEST_F(MhtPackerTest, PackAnswersFalseWhenAFileCannotBeReadOrWritten) {
    WriteFile(site() + "/page.htm", "<p>x</p>");
    EXPECT_FALSE(packer.Pack(site() + "/missing.htm", dir / "a.mht"));
    // ReadFile answers "<missing>" for a file that does not exist, so a page that cannot be read
    // leaves no empty archive behind.
    EXPECT_EQ(ReadFile(dir / "a.mht"), "<missing>");
    EXPECT_FALSE(packer.Pack(site() + "/page.htm", dir / "no-folder/a.mht"));
    // Mode bits do not hold back root, so this object has to live until the last check.
    const testing_support::FilePermissionsApply asAUser;
    ASSERT_EQ(::chmod((site() + "/page.htm").c_str(), 0), 0);
    EXPECT_FALSE(packer.Pack(site() + "/page.htm", dir / "a.mht"));
}

TEST_F(MhtPackerTest, LongLocationsAreSplitIntoWholeCharacterWords) {
    // 40 letters and 11 characters of 3 bytes make the header value too long for one encoded word.
    const std::string name = std::string(40, 'a') + std::string("日本語の長いファイル名") + ".htm";
    WriteFile(site() + "/" + name, "<p>x</p>");
    ASSERT_TRUE(packer.Pack(site() + "/" + name, dir / "page.mht"));
    const std::string loc = "file://" + std::filesystem::canonical(site()).string() + "/" + name;
    // Encoded words are decoded one by one, so a character cut in two between them would not come
    // back whole in this comparison.
    EXPECT_EQ(ReadWithPython(dir / "page.mht", dir / "read"),
              "multipart/related\ndefects: \ntext/html " + loc + " \n");
    // Proves that the location really was split, with the next word on a continuation line that
    // starts with a tab.
    EXPECT_NE(ReadFile(dir / "page.mht").find("?=\r\n\t=?utf-8?B?"), std::string::npos);
}

}  // namespace
