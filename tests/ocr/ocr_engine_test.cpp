/*
 * Runs the real OCR engine on pages painted by the tests, whose characters and positions are
 * therefore known. A test saves a page, gives it to the engine as its image, changes settings and
 * recognises; the text and the character boxes are then compared with the painted glyphs. The
 * image has to be set before recognising. The failure tests check that a bad file, a bad setting
 * or a cancelled run gives a status other than 0 and leaves no text behind.
 */
#include "ocr/ocr_engine.h"

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ocr/char_kinds.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "tests/ocr/painted_page.h"
#include "tests/support/test_environment.h"

namespace {

using ocr::CharBox;
using ocr::OcrEngine;
using ocr_testing::NonBlank;
using ocr_testing::PaintedGlyph;
using ocr_testing::PaintedPage;

const QString kLetterSpaced = QStringLiteral("お問い合わせ先");

// The page of most cases: a Japanese line, a letter-spaced one, a Latin line
// with a blank and a line of digits.
PaintedPage MixedPage() {
    // The order of the lines matters: kMixedText lists them in this order, and the area test takes
    // LineRect(2) for the Latin line.
    PaintedPage page(1300, 460);
    page.AddLine(60, 90, QStringLiteral("見積書を添付いたします。ご確認ください。"));
    page.AddLine(60, 190, kLetterSpaced, 40);
    page.AddLine(60, 290, QStringLiteral("ABC 123"));
    page.AddLine(60, 390, QStringLiteral("4567890"));
    return page;
}

// A page of one line of text.
PaintedPage OneLinePage(int width, const QString& text) {
    PaintedPage page(width, 150);
    page.AddLine(60, 90, text);
    return page;
}

std::u32string PaintedText(const PaintedPage& page) {
    std::u32string text;
    for (const PaintedGlyph& glyph : page.glyphs())
        text.push_back(glyph.c);
    return text;
}

// Box edges are inclusive, and so is a QRect made from two points: left 0 and right 9 give a width
// of 10.
QRect RectOf(const CharBox& box) {
    return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
}

std::size_t ThreadCount() {
    std::size_t count = 0;
    // Linux keeps one entry in this folder for each thread of the process.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

class OcrEngineTest : public ::testing::Test {
protected:
    // Writes `page` and sets it as the engine's image.
    void Take(const PaintedPage& page) {
        const std::string path = dir_ / "page.png";
        ASSERT_TRUE(page.Save(path));
        ASSERT_EQ(engine_.SetImageFile(path), 0);
    }

    void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Recognises and checks that every box lies on the glyph its character
    // was matched with, in the painted order of each line.
    void ExpectBoxesOnGlyphs(const PaintedPage& page) {
        const std::u32string read = NonBlank(engine_.GetText());
        const std::vector<CharBox>& boxes = engine_.GetCharBoxes();
        // Blanks and line ends have no box, so the boxes run parallel to the non-blank characters.
        // The loop below indexes both by the same i and needs equal lengths.
        ASSERT_EQ(boxes.size(), read.size());
        // match[i] is the painted glyph for character i, or negative if it has none. One character
        // misread or added therefore does not shift the comparison of those after it.
        const std::vector<int> match = ocr_testing::Align(read, PaintedText(page));
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_GT(boxes[i].right, boxes[i].left) << i;
            EXPECT_GT(boxes[i].bottom, boxes[i].top) << i;
            // A character without a partner has still had its box checked for a proper size.
            if (match[i] < 0) continue;
            const PaintedGlyph& glyph = page.glyphs()[match[i]];
            // Overlap is enough, since a recognised box need not have the exact edges of the
            // glyph.
            EXPECT_TRUE(RectOf(boxes[i]).intersects(glyph.rect)) << "character " << i;
        }
    }

    testing_support::TempDir dir_;
    // Each test gets a new engine, so settings do not carry over from one test to the next.
    OcrEngine engine_;
};

// Text of the mixed page as painted, without blanks.
const std::u32string kMixedText =
    U"見積書を添付いたします。ご確認ください。お問い合わせ先ABC1234567890";

TEST_F(OcrEngineTest, ReadsAPaintedPageWithNinetyFivePercentOfItsCharacters) {
    const PaintedPage page = MixedPage();
    Take(page);
    ASSERT_EQ(engine_.Recognize(), 0);
    const std::u32string read = NonBlank(engine_.GetText());
    // Guards the constant itself: if the painted page changed without it, the error rate below
    // would mean nothing.
    ASSERT_EQ(PaintedText(page), kMixedText);
    // Whole-number form of "at most 5 percent": kMixedText has 40 characters, so 5 * 40 = 200
    // allows two edits, and a third makes 300.
    EXPECT_LE(ocr_testing::EditDistance(read, kMixedText) * 100,
              5 * static_cast<int>(kMixedText.size()))
        << engine_.GetText();
}

// The engine reports blanks between Japanese characters that the page does
// not show; they are never written, and a blank between Latin words only
// when blanks are asked for.
TEST_F(OcrEngineTest, BlanksBetweenJapaneseCharactersAreNeverWritten) {
    Take(MixedPage());
    struct Case {
        short blancOutMode;
        const char* latinLine;
    };
    for (const Case& c : {Case{0, "ABC123\r\n"}, Case{1, "ABC 123\r\n"}}) {
        SCOPED_TRACE(c.blancOutMode);
        engine_.SetBlancOutMode(c.blancOutMode);
        ASSERT_EQ(engine_.Recognize(), 0);
        const std::string& text = engine_.GetText();
        EXPECT_NE(text.find("お問い合わせ先\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(c.latinLine), std::string::npos) << text;
        // Neighbours are compared as code points, because in UTF-8 the byte beside a blank is only
        // a part of a Japanese character.
        const std::u32string chars = ocr::CodePoints(text);
        // Starts at 1 and stops one short of the end so that both neighbours exist. Writing i + 1
        // < size() also keeps an empty text from wrapping round, as size() - 1 would.
        for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
            if (chars[i] == U' ') {
                EXPECT_FALSE(ocr::IsJapanese(chars[i - 1]) || ocr::IsJapanese(chars[i + 1]))
                    << text;
            }
        }
    }
}

TEST_F(OcrEngineTest, EveryNonBlankCharacterHasExactlyOneBoxOnItsGlyph) {
    const PaintedPage page = MixedPage();
    Take(page);
    // The number of boxes must not depend on the blanks: "ABC 123" has six in either mode.
    for (short blancOutMode : {0, 1}) {
        engine_.SetBlancOutMode(blancOutMode);
        ASSERT_EQ(engine_.Recognize(), 0);
        ExpectBoxesOnGlyphs(page);
    }
}

TEST_F(OcrEngineTest, AVerticalColumnIsReadFromTopToBottom) {
    PaintedPage page(200, 900);
    page.AddColumn(70, 40, QStringLiteral("縦書きの文書です"));
    Take(page);
    engine_.SetLetterDirection(3);
    ASSERT_EQ(engine_.Recognize(), 0);
    // The search begins at the second character, so a misread first one does not fail the test.
    // The CR LF right after the last shows that the column came out as one line.
    EXPECT_NE(engine_.GetText().find("書きの文書です\r\n"), std::string::npos) << engine_.GetText();
    ExpectBoxesOnGlyphs(page);
}

TEST_F(OcrEngineTest, LinesEndInCrLfPerLineOrPerBlock) {
    // Two blocks of two lines each, far apart.
    PaintedPage page(900, 900);
    // The third argument is the text and the second the height on the page: lines lie 70 apart
    // within a block and 530 apart between the blocks.
    page.AddLine(60, 90, QStringLiteral("一行目の文章です"));
    page.AddLine(60, 160, QStringLiteral("二行目の文章です"));
    page.AddLine(60, 690, QStringLiteral("三行目の文章です"));
    page.AddLine(60, 760, QStringLiteral("四行目の文章です"));
    Take(page);
    struct Case {
        short insertCRMode;
        std::size_t lines;
    };
    // Mode 0 ends each of the four lines, mode 1 only each of the two blocks.
    for (const Case& c : {Case{0, 4}, Case{1, 2}}) {
        SCOPED_TRACE(c.insertCRMode);
        engine_.SetInsertCRMode(c.insertCRMode);
        ASSERT_EQ(engine_.Recognize(), 0);
        const std::string& text = engine_.GetText();
        std::size_t crlf = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++crlf;
        EXPECT_EQ(crlf, c.lines) << text;
        // As many line feeds as CR LF pairs means that no line feed stands alone.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(c.lines)) << text;
        EXPECT_TRUE(text.ends_with("\r\n")) << text;
    }
}

TEST_F(OcrEngineTest, AnAreaRoundOneLineGivesThatLineOnly) {
    const PaintedPage page = MixedPage();
    Take(page);
    // Grown by 10 pixels on each side to leave a margin round the glyphs, yet still clear of the
    // lines above and below.
    const QRect line = page.LineRect(2).adjusted(-10, -10, 10, 10);
    engine_.SetAreaMode(1);
    ASSERT_EQ(engine_.SetArea(line.left(), line.top(), line.right(), line.bottom()), 0);
    ASSERT_EQ(engine_.Recognize(), 0);
    // Blanks are not asked for here, so "ABC 123" is expected without its blank and with six
    // boxes.
    EXPECT_EQ(engine_.GetText(), "ABC123\r\n");
    ASSERT_EQ(engine_.GetCharBoxes().size(), 6u);
    // Boxes are in page coordinates even when only an area is read; one counted from the area's
    // corner would lie near 0,0 and outside this rectangle.
    EXPECT_TRUE(line.contains(RectOf(engine_.GetCharBoxes().front())));
}

// A 1-bit page (white as 0 or as 1) has the grey levels of its palette and
// reads as the grey one does.
TEST_F(OcrEngineTest, ReadsOneBitG4Pages) {
    const QImage mono = OneLinePage(500, QStringLiteral("確認ABC"))
                            .image()
                            .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    for (const bool whiteIsZero : {false, true}) {
        QImage page = mono;
        if (whiteIsZero) {
            // Inverting the bits and swapping the two palette entries cancel out to the eye: the
            // page looks the same but stores the opposite bit for white.
            page.invertPixels();
            page.setColorTable({mono.colorTable()[1], mono.colorTable()[0]});
        }
        imaging::ImagingControl control;
        control.SetBitmap(std::make_shared<imaging::Image>(imaging::MakeImage(page, 1, 300, 300)));
        const std::string path = dir_ / "page.tif";
        ASSERT_EQ(control.Save(path, imaging::kFormatTiffG4, 1, 0, 0), 0);
        ASSERT_EQ(engine_.SetImageFile(path), 0);
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        std::vector<std::uint8_t> levels;
        // Copied row by row, since QImage pads its rows to a multiple of four bytes while the
        // engine's pixels are compared without padding.
        for (int y = 0; y < grey.height(); ++y)
            levels.insert(levels.end(), grey.constScanLine(y),
                          grey.constScanLine(y) + grey.width());
        // Compared as a whole inside EXPECT_TRUE, so that a mismatch does not print the pixels.
        EXPECT_TRUE(engine_.GetGreyPixels() == levels) << whiteIsZero;
        ASSERT_EQ(engine_.Recognize(), 0);
        EXPECT_EQ(engine_.GetText(), "確認ABC\r\n") << whiteIsZero;
    }
}

TEST_F(OcrEngineTest, ABlankPageGivesSuccessAndNoText) {
    Take(PaintedPage(600, 400));
    // No text on the page is a success, so an empty result alone does not tell a blank page from a
    // failure; the status does.
    EXPECT_EQ(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "");
    EXPECT_TRUE(engine_.GetCharBoxes().empty());
}

TEST_F(OcrEngineTest, EnglishReadsTheLatinLine) {
    Take(OneLinePage(700, QStringLiteral("ABC 123")));
    engine_.SetLanguage(1);
    engine_.SetBlancOutMode(1);
    ASSERT_EQ(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "ABC 123\r\n");
}

TEST_F(OcrEngineTest, UntickedLatinLettersAreNotRead) {
    Take(OneLinePage(900, QStringLiteral("ABC 確認 XYZ")));
    engine_.SetCharAttr(ocr::kAllKinds & ~ocr::kLatinLetters);
    ASSERT_EQ(engine_.Recognize(), 0);
    const std::u32string read = NonBlank(engine_.GetText());
    // What the engine makes of the Latin glyphs is left open; it may drop them or take them for
    // something else, but no Latin letter may come out.
    for (char32_t c : read)
        EXPECT_NE(ocr::CharKindOf(c), ocr::kLatinLetters) << engine_.GetText();
    EXPECT_EQ(engine_.GetCharBoxes().size(), read.size());
}

// No call gives an earlier page's text or boxes: not after a new image,
// nor after a recognition that failed.
TEST_F(OcrEngineTest, NoCallReturnsAnEarlierPagesText) {
    const PaintedPage page = MixedPage();
    const std::string good = dir_ / "good.png";
    const std::string bad = dir_ / "bad.png";
    ASSERT_TRUE(page.Save(good));
    WriteFile(bad, "not an image");

    ASSERT_EQ(engine_.SetImageFile(good), 0);
    ASSERT_EQ(engine_.Recognize(), 0);
    ASSERT_FALSE(engine_.GetText().empty());
    // A failed load has to drop the earlier page as well as its text, so the Recognize below fails
    // instead of reading the good page again.
    EXPECT_NE(engine_.SetImageFile(bad), 0);
    EXPECT_EQ(engine_.GetText(), "");
    EXPECT_TRUE(engine_.GetCharBoxes().empty());
    EXPECT_NE(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "");

    // The same engine works again once it is given a good file.
    ASSERT_EQ(engine_.SetImageFile(good), 0);
    ASSERT_EQ(engine_.Recognize(), 0);
    ASSERT_FALSE(engine_.GetText().empty());
    // The good image stays set and only the resolution is wrong, so here it is the failing
    // recognition that has to clear the text.
    engine_.SetResolution(0);
    EXPECT_NE(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "");
    EXPECT_TRUE(engine_.GetCharBoxes().empty());
}

TEST_F(OcrEngineTest, UnreadableFilesGiveAFailureAndNoText) {
    QImage png(64, 64, QImage::Format_Grayscale8);
    png.fill(Qt::white);
    const std::string whole = dir_ / "whole.png";
    ASSERT_TRUE(png.save(QString::fromStdString(whole)));
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG header that claims 100000 x 100000 pixels.
    std::string huge = bytes.substr(0, 33);
    // The 33 bytes are the PNG signature of 8 and the header chunk of 25. Width and height are
    // four bytes each, high byte first, at offsets 16 and 20. The length 8 has to be given because
    // the string contains NUL bytes.
    huge.replace(16, 8, std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "no picture here"},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"huge", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is the whole file name, so no extension tells the format.
        const std::string path = dir_ / c.name;
        WriteFile(path, c.bytes);
        EXPECT_NE(engine_.SetImageFile(path), 0);
        EXPECT_NE(engine_.Recognize(), 0);
        EXPECT_EQ(engine_.GetText(), "");
        // A width of 0 shows that no image is left from the failed load.
        EXPECT_EQ(engine_.GetImageWidth(), 0);
    }
    EXPECT_NE(engine_.SetImageFile(dir_ / "missing.png"), 0);
    EXPECT_NE(engine_.Recognize(), 0);
}

TEST_F(OcrEngineTest, SettingsOutsideTheirRangeGiveAFailureAndNoText) {
    const PaintedPage page = OneLinePage(300, QStringLiteral("確認"));
    struct Case {
        const char* name;
        std::function<void(OcrEngine&)> set;
    };
    testing_support::TempDir noData;
    // The folder does hold a language file, but for neither of the languages the engine is asked
    // to read.
    WriteFile(noData / "xyz.traineddata", "");
    // Coordinates are inclusive, so on this 300 x 150 page the last column is 299 and a right edge
    // of 300 is one too far. The reversed area is off by one as well, 99 against 100, and 64 is
    // the first bit above 63.
    const Case cases[] = {
        {"resolution 0", [](OcrEngine& e) { e.SetResolution(0); }},
        {"resolution 401", [](OcrEngine& e) { e.SetResolution(401); }},
        {"area outside", [](OcrEngine& e) { e.SetArea(0, 0, 300, 149); }},
        {"area reversed", [](OcrEngine& e) { e.SetArea(100, 0, 99, 149); }},
        {"kinds above 63", [](OcrEngine& e) { e.SetCharAttr(64); }},
        {"language 2", [](OcrEngine& e) { e.SetLanguage(2); }},
        {"no language data", [&](OcrEngine& e) { e.SetEngineFolder(noData.path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that a failure comes from that case's setting and not
        // from the one before.
        OcrEngine engine;
        const std::string path = dir_ / "page.png";
        ASSERT_TRUE(page.Save(path));
        ASSERT_EQ(engine.SetImageFile(path), 0);
        engine.SetAreaMode(1);
        // The setters' own results are not looked at; a bad value has to show in the two calls
        // that use it.
        c.set(engine);
        EXPECT_NE(engine.AnalyzePage(), 0);
        EXPECT_NE(engine.Recognize(), 0);
        EXPECT_EQ(engine.GetText(), "");
    }
}

TEST_F(OcrEngineTest, AFolderWithLanguageDataIsWhereTheDataIsRead) {
    Take(OneLinePage(500, QStringLiteral("ABC")));
    testing_support::TempDir folder;
    // Only the English data is copied, so the folder serves language 1 and not language 0.
    std::filesystem::copy_file(ocr_testing::SystemLanguageData("eng"), folder / "eng.traineddata");
    engine_.SetEngineFolder(folder.path());
    engine_.SetLanguage(1);
    EXPECT_EQ(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "ABC\r\n");
    engine_.SetLanguage(0);  // no Japanese data in that folder
    EXPECT_NE(engine_.Recognize(), 0);
    EXPECT_EQ(engine_.GetText(), "");
}

TEST_F(OcrEngineTest, TheMonitorCancelsARecognition) {
    Take(MixedPage());
    int calls = 0;
    // Returning true cancels, and ++calls > 0 is true from the first call on, so the count also
    // proves that the monitor was asked.
    EXPECT_EQ(engine_.Recognize([&](int) { return ++calls > 0; }), ocr::kOcrCancelled);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(engine_.GetText(), "");
}

// The process keeps its thread count while recognising, whether the caller
// is the main thread or a worker.
TEST_F(OcrEngineTest, RecognitionRunsOnTheCallingThreadOnly) {
    Take(MixedPage());
    const auto recognise = [&] {
        // Counted on the calling thread, so in the second run the worker is already included and
        // only threads the engine adds would raise the number.
        const std::size_t before = ThreadCount();
        std::size_t most = 0;
        const short status = engine_.Recognize([&](int) {
            most = std::max(most, ThreadCount());
            return false;
        });
        EXPECT_EQ(status, 0);
        // Tells a monitor that was never called, which would leave 0, from a changed thread count.
        EXPECT_GT(most, 0u);
        EXPECT_EQ(most, before);
    };
    recognise();
    std::thread worker(recognise);
    // Joined at once: the main thread only waits meanwhile, and the engine and the lambda outlive
    // the worker.
    worker.join();
}

}  // namespace
