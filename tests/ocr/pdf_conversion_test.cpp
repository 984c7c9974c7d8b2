// The PDF conversion on a folder of its own, with a stand-in recognition
// that gives each page a known text; the files it writes are read back with
// poppler's pdfinfo and pdftotext.
#include "ocr/pdf_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/folder_db.h"
#include "tests/ocr/pdf_reading.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using ocr_testing::PdfInfo;
using ocr_testing::PdfPageText;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing_support::SortedNames;
using testing_support::TempDir;

constexpr int kDpi = 100;

// A grey page of 400 x 200 pixels at `dpi` with a dark bar.
void WritePage(const std::string& path, int dpi = kDpi) {
    QImage image(400, 200, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so it is finished with the image
    // before the resolution is set and the file saved.
    QPainter(&image).fillRect(20, 20, 200, 40, Qt::black);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.save(QString::fromStdString(path));
}

// The horizontal resolution a BMP file states, in dpi.
int StatedDpi(const std::string& file) {
    const std::string bytes = testing_support::ReadFile(file);
    // A BMP header keeps the horizontal pixels per metre in the four bytes from offset 38, lowest
    // byte first. A shorter file has no such field and gives 0.
    if (bytes.size() < 42) return 0;
    std::uint32_t perMetre = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one. 100 dpi is
    // stored as 3937 per metre, and 3937 * 0.0254 rounds back to 100.
    for (int i = 3; i >= 0; --i)
        perMetre = perMetre << 8 | static_cast<unsigned char>(bytes[38 + i]);
    return qRound(perMetre * 0.0254);
}

class PdfConversionTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder);
        std::filesystem::create_directory(work);
        // The database template has to be in the folder before it is opened.
        store_testing::CopyTemplateInto(folder);
        ASSERT_EQ(db.OpenFolder(folder, 0), 0);
    }

    // Registers the single item "<title>.<ext>", an image page unless the
    // extension is "txt", and writes its file; its ItemNo.
    std::int32_t AddItem(const std::string& title, const std::string& ext = "png") {
        ItemInfo info{.Title = title, .ItemExt = ext, .ImageLevel = ext == "txt" ? 0 : 1};
        EXPECT_EQ(db.RegisterItem(info), 0) << title;
        const std::string file = platform::JoinPath(folder, title + "." + ext);
        // Only "png" gets a real picture. With "jpg" or "bmp" the item counts as an image page
        // although its file holds plain text, which serves as a damaged page until a test writes
        // something else there.
        if (ext == "png")
            WritePage(file);
        else
            testing_support::WriteFile(file, "not an image");
        return info.ItemNo;
    }

    // A stack of the items in this order; its StackNo.
    std::int32_t AddStack(const std::string& title, const std::vector<std::int32_t>& items) {
        std::vector<ObjectKey> keys;
        // The order of the keys is meant to become the page order, whatever order the items were
        // registered in.
        for (const std::int32_t item : items)
            keys.push_back({ObjectKey::kItem, item});
        StackInfo stack{.StackTitle = title};
        EXPECT_EQ(db.MergeN(stack, keys), 0) << title;
        return stack.StackNo;
    }

    std::vector<std::string> Convert(const std::vector<std::int32_t>& stacks,
                                     const std::vector<std::int32_t>& items) {
        // Each call makes a new conversion, but `statuses` and `dpis` belong to the fixture and
        // keep growing when a test converts more than once.
        ocr::PdfConversion conversion(
            {.stacks = stacks, .items = items, .folder = folder, .db = &db, .workFolder = work},
            {.recognize = [this](const std::string& file) { return Recognize(file); },
             .showStatus = [this](const std::string& status) { statuses.push_back(status); }});
        return conversion.Run();
    }

    // The page being converted is the one the last status names: its text
    // is texts[title], read with the status statuses[title] (0 unless set).
    ocr::PdfPageReading Recognize(const std::string& file) {
        // The page must still exist while it is being recognised.
        EXPECT_TRUE(std::filesystem::exists(file));
        dpis.push_back(StatedDpi(file));
        // Relies on the status being shown before recognition of the same page starts; with no
        // status yet there would be no last element to read.
        const std::string& status = statuses.back();
        // Takes what lies between the line break and the closing words: "PDF変換中です。\np2 処理中" gives
        // "p2". The lengths are in bytes, which is consistent because both parts are measured that
        // way.
        const std::string title =
            status.substr(status.find('\n') + 1, status.size() - status.find('\n') - 1 -
                                                     std::string_view(" 処理中").size());
        // Runs in the middle of the conversion, so a test can change the folder between two
        // documents.
        if (before.count(title)) before[title]();
        // A title fails by being present in `failing`, whatever its value. The text is filled in
        // even then, so the conversion has to go by the status.
        ocr::PdfPageReading reading{
            .status = failing.count(title) ? ocr::kOcrEngineFailed : ocr::kOcrOk,
            .text = texts.count(title) ? texts[title] : "文書\r\n"};
        // One box for each counted character, line ends included, to keep boxes and characters in
        // step. Boxes are 26 wide and 30 apart: the first spans 20 to 46, the second 50 to 76.
        for (std::size_t i = 0; i < platform::CharCount(reading.text); ++i)
            reading.boxes.push_back(
                {20 + 30 * static_cast<int>(i), 20, 46 + 30 * static_cast<int>(i), 56});
        return reading;
    }

    std::string Pdf(const std::string& name) const { return platform::JoinPath(folder, name); }

    // Comes before the paths and the database, so it is built first and destroyed last; the
    // database is gone before its folder is.
    TempDir dir;
    const std::string folder = dir / "folder";
    const std::string work = dir / "work";
    CFolderDB db;
    testing_support::RecordingPrompterScope prompts;
    std::vector<std::string> statuses;
    std::vector<int> dpis;  // the resolution each page handed to recognition states
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> failing;
    // Steps to run when the page of that title reaches recognition.
    std::map<std::string, std::function<void()>> before;
};

TEST_F(PdfConversionTest, TakenNamesGetTheFirstFreeNumber) {
    struct Case {
        const char* name;
        std::string title;
        std::vector<std::string> present;
        std::string written;
    };
    // The long titles show a limit of 200 bytes that includes the number. 200 "b" lose three for
    // "(2)". With 196 "a" and one "あ" of three bytes, 197 bytes remain, which would split the "あ",
    // so it goes entirely and the name has 199 bytes.
    const Case cases[] = {
        {"free name", "Report", {}, "Report.pdf"},
        {"taken once", "Report", {"Report.pdf"}, "Report(2).pdf"},
        {"taken twice", "Report", {"Report.pdf", "Report(2).pdf"}, "Report(3).pdf"},
        {"only a numbered one taken", "Report", {"Report(2).pdf"}, "Report.pdf"},
        {"other case is another name", "Report", {"report.pdf"}, "Report.pdf"},
        {"a cut keeps whole characters",
         std::string(196, 'a') + "あ",
         {std::string(196, 'a') + "あ.pdf"},
         std::string(196, 'a') + "(2).pdf"},
        {"room is made for the number",
         std::string(200, 'b'),
         {std::string(200, 'b') + ".pdf"},
         std::string(197, 'b') + "(2).pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker text lets the test see that a file already there was not overwritten.
        for (const std::string& name : c.present)
            testing_support::WriteFile(platform::JoinPath(folder, name), "kept");
        const std::int32_t item = AddItem(c.title);
        EXPECT_THAT(Convert({}, {item}), ElementsAre(c.written));
        EXPECT_EQ(PdfInfo(Pdf(c.written), "Pages"), "1");
        for (const std::string& name : c.present)
            EXPECT_EQ(testing_support::ReadFile(platform::JoinPath(folder, name)), "kept");
        // The written file, the files placed beforehand and the item are removed after each case,
        // because several cases use the title "Report" and expect to start from a folder without
        // it.
        std::filesystem::remove(Pdf(c.written));
        for (const std::string& name : c.present)
            std::filesystem::remove(platform::JoinPath(folder, name));
        UnstackResult unstacked;
        EXPECT_EQ(db.UnregisterItem(item, unstacked), 0);
    }
}

TEST_F(PdfConversionTest, StacksGiveTheirImagePagesInPageOrderThenItemsFollow) {
    const std::int32_t first = AddItem("p1");
    const std::int32_t text = AddItem("notes", "txt");
    const std::int32_t second = AddItem("p2");
    // Pages are stacked against their order of registration and with a text between them, so
    // neither the item numbers nor the position in the folder can produce the expected result by
    // chance.
    const std::int32_t stack = AddStack("Minutes", {second, text, first});
    const std::int32_t onlyText = AddStack("Texts", {AddItem("t1", "txt"), AddItem("t2", "txt")});
    const std::int32_t item = AddItem("Letter");
    texts = {{"p1", "一頁\r\n"}, {"p2", "二頁目\r\n"}, {"Letter", "手紙\r\n"}};

    // The stack without images is asked for first, to show that it is passed over and doesn't stop
    // the following ones.
    EXPECT_THAT(Convert({onlyText, stack}, {item}), ElementsAre("Minutes.pdf", "Letter.pdf"));
    // The text item gets no status: it is left out before recognition, not after.
    EXPECT_THAT(statuses, ElementsAre("PDF変換中です。\np2 処理中", "PDF変換中です。\np1 処理中",
                                      "PDF変換中です。\nLetter 処理中"));
    EXPECT_EQ(PdfInfo(Pdf("Minutes.pdf"), "Pages"), "2");
    EXPECT_EQ(PdfPageText(Pdf("Minutes.pdf"), 1), "二頁目");
    EXPECT_EQ(PdfPageText(Pdf("Minutes.pdf"), 2), "一頁");
    EXPECT_EQ(PdfPageText(Pdf("Letter.pdf"), 1), "手紙");
    EXPECT_THAT(PdfInfo(Pdf("Minutes.pdf"), "Title"), EndsWith("Minutes"));
    EXPECT_THAT(prompts.prompter.texts(), IsEmpty());
    // No PDF for the stack of texts, and nothing left in the work folder.
    EXPECT_FALSE(std::filesystem::exists(Pdf("Texts.pdf")));
    EXPECT_THAT(SortedNames(work), IsEmpty());
}

TEST_F(PdfConversionTest, AnItemsWordsBecomeItsDocumentInformation) {
    const std::int32_t item = AddItem("Quote");
    ASSERT_EQ(db.SetCreator(item, "山田太郎"), 0);
    ASSERT_EQ(db.SetKeyword(item, "見積 2026"), 0);
    ASSERT_EQ(db.SetComment(item, "至急の件"), 0);
    const std::int32_t stack = AddStack("Bundle", {AddItem("b1"), AddItem("b2")});
    // This item is not part of the request; its comment must not turn up in either document.
    ASSERT_EQ(db.SetComment(AddItem("unused"), "x"), 0);

    ASSERT_THAT(Convert({stack}, {item}), ElementsAre("Bundle.pdf", "Quote.pdf"));
    // Only the end is compared, since the reader can show something of the language mark ahead of
    // the text.
    EXPECT_THAT(PdfInfo(Pdf("Quote.pdf"), "Title"), EndsWith("Quote"));
    EXPECT_THAT(PdfInfo(Pdf("Quote.pdf"), "Subject"), EndsWith("至急の件"));
    EXPECT_THAT(PdfInfo(Pdf("Quote.pdf"), "Keywords"), EndsWith("見積 2026"));
    EXPECT_THAT(PdfInfo(Pdf("Quote.pdf"), "Creator"), EndsWith("山田太郎"));
    // A stack's information holds its title alone: the other fields show
    // only what the reader makes of the language mark before every text.
    const std::string title = PdfInfo(Pdf("Bundle.pdf"), "Title");
    ASSERT_THAT(title, EndsWith("Bundle"));
    // Taken from the title as this reader shows it, so the test doesn't depend on how a particular
    // reader prints the mark.
    const std::string mark = title.substr(0, title.size() - std::string_view("Bundle").size());
    for (const char* field : {"Subject", "Keywords", "Creator", "Author"})
        EXPECT_EQ(PdfInfo(Pdf("Bundle.pdf"), field), mark) << field;
}

TEST_F(PdfConversionTest, AFailedRecognitionLeavesItsPageWithoutText) {
    const std::int32_t stack = AddStack("Pair", {AddItem("p1"), AddItem("p2"), AddItem("p3")});
    // The stand-in keeps the text it read last, as a recognising control
    // does when a page fails.
    texts = {{"p1", "最初の頁\r\n"}, {"p2", "最初の頁\r\n"}, {"p3", "三枚目\r\n"}};
    // "p2" carries the same text as "p1"; an empty second page therefore proves that a failed
    // page's text is discarded, while its image still counts among the three pages.
    failing = {{"p2", true}};

    ASSERT_THAT(Convert({stack}, {}), ElementsAre("Pair.pdf"));
    EXPECT_EQ(PdfInfo(Pdf("Pair.pdf"), "Pages"), "3");
    EXPECT_EQ(PdfPageText(Pdf("Pair.pdf"), 1), "最初の頁");
    EXPECT_EQ(PdfPageText(Pdf("Pair.pdf"), 2), "");
    EXPECT_EQ(PdfPageText(Pdf("Pair.pdf"), 3), "三枚目");
}

TEST_F(PdfConversionTest, AFileThatCannotBeWrittenIsToldAndTheNextDocumentIsWritten) {
    const testing_support::FilePermissionsApply asAUser;
    const std::int32_t refused = AddItem("Refused");
    const std::int32_t next = AddItem("Next");
    // The folder takes no new file while the first document is made.
    before = {{"Refused", [this] { ::chmod(folder.c_str(), 0555); }},
              {"Next", [this] { ::chmod(folder.c_str(), 0755); }}};
    // Noted before the run, so that the later comparison also finds a partial or temporary file
    // left by the refused document.
    const std::vector<std::string> namesBefore = SortedNames(folder);

    // The folder is closed during recognition of the first page and opened again during that of
    // the second. The second document can only succeed if the first failure doesn't end the run.
    EXPECT_THAT(Convert({}, {refused, next}), ElementsAre("Next.pdf"));
    EXPECT_THAT(prompts.prompter.texts(),
                ElementsAre(ocr::PdfWriteFailedMessage(Pdf("Refused.pdf"))));
    std::vector<std::string> expected = namesBefore;
    expected.push_back("Next.pdf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedNames(folder), expected);
    EXPECT_EQ(PdfInfo(Pdf("Next.pdf"), "Pages"), "1");
}

TEST_F(PdfConversionTest, PagesThatCannotBeReadAreToldAndLeftOut) {
    const std::int32_t good = AddItem("good");
    const std::int32_t broken = AddItem("broken", "jpg");
    const std::int32_t stack = AddStack("Mixed", {broken, good});
    const std::int32_t gone = AddItem("gone");
    // Pdf() merely joins the folder and a name, so it serves for the images as well.
    std::filesystem::remove(Pdf("gone.png"));

    // A stack that loses a page is still written with the rest, while an item whose only page is
    // gone gives no document.
    EXPECT_THAT(Convert({stack}, {gone}), ElementsAre("Mixed.pdf"));
    EXPECT_EQ(PdfInfo(Pdf("Mixed.pdf"), "Pages"), "1");
    EXPECT_THAT(
        prompts.prompter.texts(),
        ElementsAre("エラーが発生しました。\nファイル「" + Pdf("broken.jpg") + "」は壊れています。",
                    "ファイルが見つかりません。\n" + Pdf("gone.png")));
}

TEST_F(PdfConversionTest, APageWithoutAResolutionIsMeasuredAtTheBmpResolution) {
    // A BMP whose header states no resolution.
    const std::int32_t item = AddItem("plain", "bmp");
    // Replaces the placeholder text that AddItem wrote for "bmp" with a real picture.
    QImage image(1000, 500, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QByteArray bytes;
    {
        // The buffer lives in its own scope, so it has let go of `bytes` before the header is
        // changed.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
    }
    // Offsets 38 to 45 hold the horizontal and vertical pixels per metre, four bytes each; zero in
    // both means that no resolution is stated.
    for (int at = 38; at < 46; ++at)
        bytes[at] = 0;
    testing_support::WriteFile(platform::JoinPath(folder, "plain.bmp"), bytes.toStdString());

    // Built here and not through Convert(), which sets no BMP resolution.
    ocr::PdfConversion conversion(
        {.items = {item}, .folder = folder, .db = &db, .bmpResolution = 200, .workFolder = work},
        {.recognize = [this](const std::string& file) { return Recognize(file); },
         .showStatus = [this](const std::string& status) { statuses.push_back(status); }});
    ASSERT_THAT(conversion.Run(), ElementsAre("plain.pdf"));
    EXPECT_THAT(dpis, ElementsAre(200));  // what recognition is told
    // At 200 dpi the 1000 x 500 pixels are 5 x 2.5 inches, and 72 points to the inch make 360 x
    // 180.
    EXPECT_THAT(PdfInfo(Pdf("plain.pdf"), "Page size"), testing::StartsWith("360 x 180 pts"));
}

}  // namespace
