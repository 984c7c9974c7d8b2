/*
 * Runs image transfers against a fake office suite and reads back the documents it was started on.
 * The fixture puts a script named soffice first on PATH; each start appends a line to a record
 * file, from which the tests take the document's path and parse its XML and embedded image.
 * Messages to the user are collected by a recording prompter. The record grows across transfers
 * within a test, so a test that counts starts per round has to delete it in between. The last test
 * also hands the documents to an installed suite.
 */
#include "ocr/office_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QProcess>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/outside_process.h"
#include "platform/paths.h"
#include "store/office_lookup.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// What a generated document holds.
struct DocumentContents {
    // The defaults describe a document that gave nothing, so an absent element or an image that
    // fails to load shows up as an empty or zero field.
    bool wellFormed = false;
    std::string mimetype;
    std::string width;
    std::string height;
    int pixelsWide = 0;
    int pixelsHigh = 0;
};

DocumentContents ReadDocument(const std::string& path) {
    DocumentContents contents;
    QXmlStreamReader xml(QByteArray::fromStdString(testing_support::ReadFile(path)));
    // The error check is needed to end the loop: after a parse error the reader never reaches
    // EndDocument.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (!xml.isStartElement()) continue;
        const auto attributes = xml.attributes();
        // Elements and attributes are matched by their prefixed names, so the documents have to
        // use exactly these prefixes.
        if (xml.qualifiedName() == u"office:document")
            contents.mimetype = attributes.value("office:mimetype").toString().toStdString();
        if (xml.qualifiedName() == u"draw:frame") {
            contents.width = attributes.value("svg:width").toString().toStdString();
            contents.height = attributes.value("svg:height").toString().toStdString();
        }
        if (xml.qualifiedName() == u"office:binary-data") {
            // The image is embedded as base64 text. Decoding and loading it proves that the pixels
            // arrived whole, which the frame's size alone would not show.
            const QByteArray png = QByteArray::fromBase64(xml.readElementText().toLatin1());
            imaging::ImagingControl image;
            if (image.LoadMemory({reinterpret_cast<const std::uint8_t*>(png.constData()),
                                  static_cast<std::size_t>(png.size())},
                                 0, 1, 1) == imaging::kStatusOk) {
                contents.pixelsWide = static_cast<int>(image.GetBitmapWidth());
                contents.pixelsHigh = static_cast<int>(image.GetBitmapHeight());
            }
        }
    }
    contents.wellFormed = !xml.hasError();
    return contents;
}

// A fake office suite first on PATH records each start's arguments as one
// line, the fields separated by "|".
class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() {
        // The script sets IFS to "|" because "$*" joins the arguments with its first character; a
        // path with spaces therefore stays one field. ">>" keeps the lines of earlier starts.
        const std::string script = bin_ / "soffice";
        testing_support::WriteFile(script,
                                   "#!/bin/sh\nIFS='|'\necho \"$*\" >> '" + Record() + "'\n");
        ::chmod(script.c_str(), 0755);
    }

    std::string Record() const { return dir_ / "starts"; }
    std::vector<std::string> Starts() const {
        const std::string record = testing_support::ReadFile(Record());
        // No record file means that the suite was not started, which is an empty list and not a
        // line reading "<missing>".
        return record == "<missing>" ? std::vector<std::string>{} : testing_support::Lines(record);
    }
    // The document the fake suite was started on, from a start line.
    static std::string DocumentOf(const std::string& start) {
        // "-n|/tmp/a.fodt" gives "/tmp/a.fodt". A start without the leading -n gives an empty
        // string, so the path checks of the callers fail.
        return start.starts_with("-n|") ? start.substr(3) : std::string();
    }

    std::string MakeImage(const std::string& name, int width, int height, short bits, short dpi,
                          short format) {
        imaging::ImagingControl image;
        EXPECT_EQ(image.CreateBitmap(width, height, bits), imaging::kStatusOk);
        // The resolution has to be set before saving, since the transfer works out the physical
        // size from what the file states.
        image.SetBitmapXRes(dpi);
        image.SetBitmapYRes(dpi);
        const std::string path = dir_ / name;
        EXPECT_EQ(image.Save(path, format, bits, 0, 0), imaging::kStatusOk);
        return path;
    }

    OfficeTransfer Request(int target, std::vector<std::string> paths) const {
        return {.target = target, .paths = std::move(paths), .folder = work_.path()};
    }
    void Transfer(const OfficeTransfer& transfer) {
        // The control is handed over through a callback, which lets a test see whether it was
        // asked for or answer with none.
        TransferImageToOffice(transfer, [this] { return &control_; });
    }

    std::vector<std::string> Messages() const { return prompts_.prompter.texts(); }

    TempDir dir_;
    TempDir bin_;
    TempDir work_;
    // Built after `bin_`, whose path it puts ahead of the system folders; those remain because the
    // script needs a shell and the last test needs real tools.
    testing_support::ScopedEnvironment path_{"PATH", bin_.path() + ":/usr/bin:/bin"};
    testing_support::RecordingPrompterScope prompts_;
    imaging::ImagingControl control_;
};

TEST_F(OfficeTest, EachImageOpensAsANewDocumentAtItsPhysicalSize) {
    struct Case {
        int target;
        std::string mimetype;
        std::string extension;
    };
    const std::vector<Case> cases = {
        {kOfficeWord, "application/vnd.oasis.opendocument.text", ".fodt"},
        {kOfficeExcel, "application/vnd.oasis.opendocument.spreadsheet", ".fods"},
    };
    // Quotes, a space and Japanese characters in the name check that it survives both the XML and
    // the start of the suite.
    const std::string colour =
        MakeImage("写真 \"one\".png", 300, 150, 24, 100, imaging::kFormatPng);
    const std::string mono = MakeImage("page 2.tif", 850, 1100, 1, 200, imaging::kFormatTiffG4);
    // The record is deleted in each round; otherwise the second target would find four starts
    // instead of two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        ::remove(Record().c_str());
        Transfer(Request(c.target, {colour, mono}));
        EXPECT_TRUE(Messages().empty());
        const std::vector<std::string> starts = Starts();
        ASSERT_EQ(starts.size(), 2u);
        // Inches are pixels divided by dpi: 300 / 100 = 3 and 150 / 100 = 1.5 for the colour
        // image, 850 / 200 = 4.25 and 1100 / 200 = 5.5 for the mono one.
        const std::vector<DocumentContents> expected = {
            {true, c.mimetype, "3.0000in", "1.5000in", 300, 150},
            {true, c.mimetype, "4.2500in", "5.5000in", 850, 1100},
        };
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::string document = DocumentOf(starts[i]);
            EXPECT_TRUE(document.starts_with(work_.path() + "/")) << starts[i];
            EXPECT_TRUE(document.ends_with(c.extension)) << starts[i];
            const DocumentContents got = ReadDocument(document);
            EXPECT_TRUE(got.wellFormed);
            EXPECT_EQ(got.mimetype, expected[i].mimetype);
            EXPECT_EQ(got.width, expected[i].width);
            EXPECT_EQ(got.height, expected[i].height);
            EXPECT_EQ(got.pixelsWide, expected[i].pixelsWide);
            EXPECT_EQ(got.pixelsHigh, expected[i].pixelsHigh);
        }
        // Two images of one transfer must not share a document, or the second would overwrite the
        // first.
        EXPECT_NE(DocumentOf(starts[0]), DocumentOf(starts[1]));
    }
}

TEST_F(OfficeTest, NothingSelectedNoControlOrAnUnreadableImageEndsTheTransfer) {
    int asked = 0;
    TransferImageToOffice(Request(kOfficeWord, {}), [&] {
        ++asked;
        return &control_;
    });
    // An empty selection is turned down before the control is requested.
    EXPECT_EQ(asked, 0);
    const std::string good = MakeImage("good.png", 40, 30, 24, 100, imaging::kFormatPng);
    // A null control ends the transfer without a message; the list below holds only the texts of
    // the other two transfers.
    TransferImageToOffice(Request(kOfficeWord, {good}), [] { return nullptr; });
    testing_support::WriteFile(dir_ / "broken.tif", "II*\0 not really a tiff");
    // The good image before the broken one is opened, the one after it is not: hence a single
    // start.
    Transfer(Request(kOfficeWord, {good, dir_ / "broken.tif", good}));
    EXPECT_EQ(Starts().size(), 1u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"画像が選択されていません。",
                                                    "画像の読み込みに失敗しました。"}));
}

TEST_F(OfficeTest, ALargeImageIsOfferedAtALowerResolution) {
    const std::string large = MakeImage("large.tif", 10000, 10000, 1, 200, imaging::kFormatTiffG4);
    const std::string small = MakeImage("small.png", 40, 30, 24, 100, imaging::kFormatPng);
    // At 1 bit a row of 10000 pixels takes 1250 bytes, so the image needs 12500000 bytes against a
    // limit of 11534336. The ratio, about 0.9227, is applied to each side and to the resolution,
    // not to the area.
    const double ratio = 11534336.0 / 12500000.0;
    const std::string question = large + "\n画像が大きすぎます。\n解像度を下げて転送しますか？";

    prompts_.prompter.answers = {platform::PromptAnswer::Cancel};
    // Cancelling gives up the whole transfer, including the small image that would have needed no
    // question.
    Transfer(Request(kOfficeWord, {large, small}));
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_TRUE(Starts().empty());

    prompts_.prompter.answers = {platform::PromptAnswer::Ok};
    Transfer(Request(kOfficeWord, {large, small}));
    const std::vector<std::string> starts = Starts();
    ASSERT_EQ(starts.size(), 2u);
    const DocumentContents got = ReadDocument(DocumentOf(starts[0]));
    // Both values are cut to whole numbers: 9227.47 becomes 9227 and 184.55 becomes 184. The width
    // is then 9227 / 184 = 50.1467 inches, slightly more than the original 50, so the expected
    // text is computed from the cut values.
    const int side = static_cast<int>(10000 * ratio);
    const int dpi = static_cast<int>(200 * ratio);
    EXPECT_EQ(side, 9227);
    EXPECT_EQ(got.pixelsWide, side);
    EXPECT_EQ(got.pixelsHigh, side);
    char inches[32];
    std::snprintf(inches, sizeof inches, "%.4fin", static_cast<double>(side) / dpi);
    EXPECT_EQ(got.width, inches);
}

TEST_F(OfficeTest, ADocumentThatCannotBeWrittenIsReported) {
    const std::string small = MakeImage("small.png", 40, 30, 24, 100, imaging::kFormatPng);
    const std::string large = MakeImage("large.tif", 10000, 10000, 1, 200, imaging::kFormatTiffG4);
    // Two images but one message: the first failure ends the transfer. An empty folder is reported
    // as SWEP:1, a folder that takes no file as SWEP:2.
    OfficeTransfer noFolder = Request(kOfficeExcel, {small, small});
    noFolder.folder.clear();
    Transfer(noFolder);
    testing_support::FilePermissionsApply permissions;
    ASSERT_EQ(::chmod(work_.path().c_str(), 0500), 0);
    // The large image shows that the question comes before the attempt to write, so the user may
    // agree and still get the failure.
    Transfer(Request(kOfficeWord, {large}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "画像の転送に失敗しました。(SWEP:1)",
                              large + "\n画像が大きすぎます。\n解像度を下げて転送しますか？",
                              "画像の転送に失敗しました。(SWEP:2)"}));
    EXPECT_TRUE(Starts().empty());
}

// With the office suite installed, both documents converted to PDF show the
// image at its pixel size and resolution.
TEST_F(OfficeTest, TheOfficeSuiteReadsTheDocumentsAtTheImageSize) {
    // Looked for in fixed folders and not on PATH, where the fake script would be found first.
    const std::string soffice =
        FindExecutableIn("soffice", {"/usr/bin", "/usr/local/bin", "/usr/lib/libreoffice/program"});
    const std::string pdfimages = platform::FindProgram("pdfimages");
    if (soffice.empty() || pdfimages.empty()) GTEST_SKIP() << "no office suite or pdfimages";
    const std::string image = MakeImage("scan.png", 600, 300, 24, 150, imaging::kFormatPng);
    for (const int target : {kOfficeWord, kOfficeExcel}) {
        SCOPED_TRACE(target);
        ::remove(Record().c_str());
        Transfer(Request(target, {image}));
        const std::vector<std::string> starts = Starts();
        ASSERT_EQ(starts.size(), 1u);
        const std::string document = DocumentOf(starts[0]);
        // The transfer itself still starts the fake, which only supplies the document's path; the
        // conversion is a separate, real run with a home folder of its own.
        platform::OutsideProcess convert;
        ASSERT_TRUE(convert.Start(
            {.program = soffice,
             .arguments = {"--headless", "--convert-to", "pdf", "--outdir", dir_.path(), document},
             .home = dir_ / "home",
             .timeout = std::chrono::seconds(120)}));
        convert.Wait();
        ASSERT_TRUE(convert.Succeeded());
        const std::string stem(platform::FileNameOf(document));
        QProcess list;
        // The converter names its output after the document, so a.fodt becomes a.pdf in `dir_`.
        list.start(
            QString::fromStdString(pdfimages),
            {"-list", QString::fromStdString(dir_ / (stem.substr(0, stem.rfind('.')) + ".pdf"))});
        ASSERT_TRUE(list.waitForFinished(60000));
        const std::vector<std::string> lines =
            testing_support::Lines(list.readAllStandardOutput().toStdString());
        // pdfimages prints two heading lines and then one line per image, so three lines mean
        // exactly one image.
        ASSERT_EQ(lines.size(), 3u);
        int width = 0, height = 0, xPpi = 0, yPpi = 0;
        // Starred fields are skipped and not counted, which leaves four results: width, height and
        // the two resolutions.
        ASSERT_EQ(
            std::sscanf(lines[2].c_str(), "%*d %*d %*s %d %d %*s %*d %*d %*s %*s %*d %*d %d %d",
                        &width, &height, &xPpi, &yPpi),
            4)
            << lines[2];
        EXPECT_EQ(width, 600);
        EXPECT_EQ(height, 300);
        EXPECT_EQ(xPpi, 150);
        EXPECT_EQ(yPpi, 150);
    }
}

}  // namespace
