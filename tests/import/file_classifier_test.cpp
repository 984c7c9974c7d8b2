/*
 * Checks how files are sorted into class words, using real files made on the spot by outside
 * tools, by the sample builders or from plain text. Fixtures lists each file with the word it must
 * get, and one test makes and classifies them in turn. Other tests take class words apart into
 * levels and masks, try files that must be refused with or without a message, and call the raster
 * test directly. The tools have to be installed, since a failed run fails the test.
 */
#include "import/file_classifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/imaging/imaging_control.h"
#include "tests/import/draw_sample.h"
#include "tests/import/spool_sample.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using namespace import_class;
using imaging_testing::RunTool;
using testing_support::TempDir;
using testing_support::WriteFile;

// Small pictures in netpbm's formats, the input of the outside tools.
std::string PortableBitmap() {
    // At one bit a pixel, 16 pixels fill two bytes, so the eight rows below add 16 bytes after the
    // header.
    std::string pbm = "P4\n16 8\n";
    for (int y = 0; y < 8; ++y)
        pbm += y % 2 ? std::string("\xF0\x0F", 2) : std::string("\x0F\xF0", 2);
    return pbm;
}

std::string PortableGreymap() {
    std::string pgm = "P5\n16 8\n255\n";
    // 128 is 16 x 8, one byte a pixel; the values climb in steps of 2 from 0 to 254 and stay
    // within the stated maximum.
    for (int i = 0; i < 128; ++i)
        pgm += static_cast<char>(i * 2);
    return pgm;
}

std::string PortablePixmap() {
    std::string ppm = "P6\n16 8\n255\n";
    // Three bytes a pixel. Red differs in each of the 128 pixels, so the picture has 128 colours,
    // few enough for the 256 a GIF palette can hold.
    for (int i = 0; i < 128; ++i)
        ppm += std::string{static_cast<char>(i * 2), static_cast<char>(255 - i), 'x'};
    return ppm;
}

// Runs `program` with `arguments` and writes its output to `path`.
void WriteToolOutput(const std::string& path, const std::string& program,
                     const std::vector<std::string>& arguments) {
    const imaging_testing::ToolResult result = RunTool(program, arguments);
    // A fatal assertion leaves just this function: the test is marked as failed, but the caller
    // goes on without the file.
    ASSERT_TRUE(result.ok) << program;
    WriteFile(path, result.output);
}

// The fixtures, each made in `dir` under its own name.
struct Fixture {
    const char* name;
    std::string fileName;
    // Gets the folder as well as the target path, because some makers need a place for their input
    // files.
    std::function<void(const TempDir& dir, const std::string& path)> make;
    ImportClass word;
};

// Each entry holds a function and not a finished file, so nothing is made until the test calls it
// with a folder of its own.
std::vector<Fixture> Fixtures() {
    const auto text = [](std::string content) {
        // The content is captured by value because the returned function is called after this one
        // has ended; a reference would dangle.
        return [content](const TempDir&, const std::string& path) { WriteFile(path, content); };
    };
    // Makes a function that writes the input picture to a file, runs the program with its options
    // and that file last, and stores what the program prints.
    const auto tool = [](std::string input, std::string program, std::vector<std::string> options) {
        return [=](const TempDir& dir, const std::string& path) {
            const std::string source = dir / ("source-" + program);
            WriteFile(source, input);
            // Captured values are const inside the lambda, so the source path is appended to a
            // copy.
            std::vector<std::string> arguments = options;
            arguments.push_back(source);
            WriteToolOutput(path, program, arguments);
        };
    };
    // Packs a small text file into a real compound file. Here the tool writes the target itself,
    // so no output is captured.
    const auto compound = [](const TempDir& dir, const std::string& path) {
        WriteFile(dir / "inside.txt", "text inside a compound file");
        ASSERT_TRUE(RunTool("gsf", {"createole", path, dir / "inside.txt"}).ok);
    };
    const auto spool = import_testing::SpoolSample().Record("BD").text();
    const auto drawing = import_testing::DrawSample(16, 2, 200, {});
    // The names matter as much as the contents. A text, PDF or HTML extension wins over what is
    // inside, so a PNG called "picture.TXT" is text, while spool, drawing and raster files are
    // known by content. The extension is compared without regard to case and is just the last one:
    // "x.html.txt" is text.
    return {
        {"G4 TIFF", "page.tif", tool(PortableBitmap(), "pnmtotiff", {"-g4"}), kRaster},
        {"uncompressed grey TIFF", "grey.TIF", tool(PortableGreymap(), "pnmtotiff", {}), kRaster},
        {"JPEG", "photo.jpg", tool(PortablePixmap(), "cjpeg", {}), kRaster},
        {"grey JPEG", "grey.jpeg", tool(PortableGreymap(), "cjpeg", {"-grayscale"}), kRaster},
        {"PNG", "grey.png", tool(PortableGreymap(), "pnmtopng", {}), kRaster},
        {"Windows BMP", "colour.bmp", tool(PortablePixmap(), "ppmtobmp", {}), kRaster},
        {"OS/2 BMP is no raster", "os2.bmp", tool(PortablePixmap(), "ppmtobmp", {"-os2"}), kOther},
        {"GIF is no raster", "anim.gif", tool(PortablePixmap(), "pamtogif", {}), kOther},
        {"LZW TIFF is no raster", "lzw.tif",
         [tool](const TempDir& dir, const std::string& path) {
             // The tool helper is reused for an uncompressed TIFF, which tiffcp then rewrites with
             // LZW; the two TIFF cases thus differ in compression and not in container.
             tool(PortableGreymap(), "pnmtotiff", {})(dir, dir / "plain.tif");
             ASSERT_TRUE(RunTool("tiffcp", {"-c", "lzw", dir / "plain.tif", path}).ok);
         },
         kOther},
        {"PNG named .TXT is text", "picture.TXT", tool(PortableGreymap(), "pnmtopng", {}),
         kText | kOleNo},
        {"plain text", "memo.txt", text("メモ\n"), kText | kOleNo},
        {"PDF", "paper.PDF", text("%PDF-1.4\n"), kPdf | kOleNo},
        {"Word document", "report.doc", compound, kOfficeDocument | kOleYes},
        {"spreadsheet that is no compound file", "sheet.xls", text("a,b\n"),
         kOfficeDocument | kOleNo},
        {"spreadsheet of workbook kind", "book.XLB", compound, kOfficeDocument | kOleYes},
        {"word processor file", "letter.jtd", compound, kWordProcessor | kOleYes},
        {"word processor file, plain", "letter.JSW", text("x"), kWordProcessor | kOleNo},
        {"compound file of no listed kind: other, OLE bits replaced", "data.bin", compound, kOther},
        {"spool file", "print.prn", text(spool), kSpool | kOleNo},
        {"drawing file", "sketch.qdw", text(std::string(drawing.begin(), drawing.end())),
         kDrawing | kOleNo},
        {"drawing magic without its zero byte", "sketch2.qdw", text("Qlp Draw!........"), kOther},
        {"shorter than any magic", "tiny", text("Qlp"), kOther},
        {"empty", "empty.dat", text(""), kOther},
        {"a PNG named .pdf is a PDF", "scan.pdf", tool(PortableGreymap(), "pnmtopng", {}),
         kPdf | kOleNo},
        {"HTML page", "index.htm", text("<html><body>x</body></html>"), kHtmlPage | kOleNo},
        {"HTML page, long extension in capitals", "INDEX.HTML", text("<p>x"), kHtmlPage | kOleNo},
        {"HTML page, mixed case", "Index.HtMl", text("<p>x"), kHtmlPage | kOleNo},
        {"a PNG named .html is an HTML page", "picture.html",
         tool(PortableGreymap(), "pnmtopng", {}), kHtmlPage | kOleNo},
        {"HTML name keeps its OLE bits", "stored.htm", compound, kHtmlPage | kOleYes},
        {"a file named only .htm", ".htm", text("<p>x"), kHtmlPage | kOleNo},
        {"HTML before .txt is text", "x.html.txt", text("<p>x"), kText | kOleNo},
        {"a spool file named .htm is an HTML page", "print.htm", text(spool), kHtmlPage | kOleNo},
        {".shtml is no HTML page", "x.shtml", text("<p>x"), kOther},
        {".htmlx is no HTML page", "x.htmlx", text("<p>x"), kOther},
    };
}

TEST(FileClassifierTest, TheClassWordOfEachKindOfFile) {
    for (const Fixture& fixture : Fixtures()) {
        // A folder for each fixture keeps the intermediate files apart, as several fixtures use
        // the same source name.
        TempDir dir;
        const std::string path = dir / fixture.fileName;
        fixture.make(dir, path);
        imaging::ImagingControl control;
        testing_support::RecordingPrompterScope scope;
        // Messages are allowed here, so the empty record checked below shows that classifying a
        // readable file has nothing to report.
        const std::optional<ImportClass> word = ClassifyFile(control, path, true);
        // Fatal, because the next line reads the value and an empty optional has none.
        ASSERT_TRUE(word) << fixture.name;
        EXPECT_EQ(*word, fixture.word) << fixture.name << std::hex << ": 0x" << *word;
        EXPECT_TRUE(scope.prompter.shown.empty()) << fixture.name;
    }
}

// A class word packs several answers into one number: the functions derive levels from it, and the
// masks cut out the kind and the thumbnail source.
TEST(FileClassifierTest, TheLevelsAClassWordGives) {
    struct Case {
        ImportClass word;
        int imageLevel, oleLevel, fullTextLevel;
        ImportClass kind, thumbnail;
    };
    // The OLE bits change more than the OLE level: an office document with them gets image level 2
    // and a printed thumbnail, a word processor file without them gets 0 and none. HTML keeps
    // image level 2 and its own thumbnail either way.
    const Case cases[] = {
        {kPdf | kOleYes, 2, 2, 1, kKindOther, kThumbPrinter},
        {kText | kOleNo, 0, 0, 3, kKindText, kThumbNone},
        {kOfficeDocument | kOleYes, 2, 2, 0, kKindOther, kThumbPrinter},
        {kWordProcessor | kOleNo, 0, 0, 0, kKindOther, kThumbNone},
        {kHtmlPage | kOleNo, 2, 0, 1, kKindOther, kThumbHtml},
        {kHtmlPage | kOleYes, 2, 2, 1, kKindOther, kThumbHtml},
        {kSpool | kOleYes, 1, 2, 0, kKindSpool, kThumbSpool},
        {kDrawing | kOleNo, 1, 0, 0, kKindDrawing, kThumbDrawing},
        {kRaster, 1, 0, 0, kKindRaster, kThumbImage},
        {kOther, 0, 0, 0, kKindOther, kThumbNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageLevelOf(c.word), c.imageLevel) << std::hex << c.word;
        EXPECT_EQ(OleLevelOf(c.word), c.oleLevel) << std::hex << c.word;
        EXPECT_EQ(FullTextLevelOf(c.word), c.fullTextLevel) << std::hex << c.word;
        EXPECT_EQ(c.word & kKindMask, c.kind) << std::hex << c.word;
        EXPECT_EQ(c.word & kThumbMask, c.thumbnail) << std::hex << c.word;
    }
}

TEST(FileClassifierTest, FilesThatCannotBeReadOrAreDamagedAreRefused) {
    enum class Made { Nothing, Folder, Pipe, File };
    struct Case {
        const char* name;
        std::string fileName;
        Made made;
        std::string content;
        std::string message;
    };
    // Missing files, folders and pipes share this text. It ends in a line break because the path
    // is put right after it.
    const std::string unreadable = "ファイルを開けませんでした。\nこのファイルは現在使用中です。\n";
    const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The last case is 8 + 504 = 512 bytes, the full size of a compound file header, so it is
    // refused for its zeroed fields and not for its length as "cut.doc" is.
    const Case cases[] = {
        {"missing", "gone.tif", Made::Nothing, "", unreadable},
        {"a folder", "folder.tif", Made::Folder, "", unreadable},
        {"a named pipe", "pipe.tif", Made::Pipe, "", unreadable},
        {"a compound signature without its header", "cut.doc", Made::File, signature + "short",
         "ファイルが不正です。\n"},
        {"a compound header of a wrong byte order", "order.doc", Made::File,
         signature + std::string(504, '\0'), "ファイルが不正です。\n"},
    };
    for (const Case& c : cases) {
        // The result must be the same both times; the flag decides just whether the user is told.
        for (const bool show : {true, false}) {
            TempDir dir;
            const std::string path = dir / c.fileName;
            switch (c.made) {
                case Made::Nothing:
                    break;
                case Made::Folder:
                    // Writing a file inside it is what turns the path itself into a folder.
                    WriteFile(path + "/inner", "x");
                    break;
                case Made::Pipe:
                    // Opening a pipe for reading normally blocks until a writer comes, so a
                    // classifier that simply opened it would hang this test.
                    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                    break;
                case Made::File:
                    WriteFile(path, c.content);
                    break;
            }
            imaging::ImagingControl control;
            testing_support::RecordingPrompterScope scope;
            EXPECT_EQ(ClassifyFile(control, path, show), std::nullopt) << c.name;
            const auto& shown = scope.prompter.shown;
            if (!show) {
                EXPECT_TRUE(shown.empty()) << c.name;
                continue;
            }
            // Fatal, because the lines below read the first message.
            ASSERT_EQ(shown.size(), 1u) << c.name;
            EXPECT_EQ(shown[0].message.text, c.message + path) << c.name;
            EXPECT_EQ(shown[0].message.icon, platform::PromptIcon::Warning) << c.name;
            EXPECT_TRUE(shown[0].message.raiseMainWindow) << c.name;
        }
    }
}

TEST(FileClassifierTest, TheRasterTestSkipsPdfNames) {
    TempDir dir;
    WriteFile(dir / "g.pgm", PortableGreymap());
    WriteToolOutput(dir / "page.png", "pnmtopng", {dir / "g.pgm"});
    // Same picture and same tool as "page.png", so the differing results can come from the name
    // alone; the mixed case shows that capitals do not matter.
    WriteToolOutput(dir / "page.Pdf", "pnmtopng", {dir / "g.pgm"});
    imaging::ImagingControl control;
    EXPECT_EQ(IsLeadRaster(control, dir / "page.png"), kRaster);
    EXPECT_EQ(IsLeadRaster(control, dir / "page.Pdf"), 0u);
    // A file that is not there gives 0, the same answer as a file that is no raster.
    EXPECT_EQ(IsLeadRaster(control, dir / "missing.png"), 0u);
}

}  // namespace
