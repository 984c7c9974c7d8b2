// The hidden conversion of a page image's file format over a real folder
// database and a real page file, offscreen, the convert dialog scripted.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include "app/page_format_conversion.h"
#include "import/dlg_convert.h"
#include "platform/atomic_file.h"
#include "platform/imaging/imaging_control.h"
#include "platform/modal_runner.h"
#include "tests/support/scripted_modal_runner.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

// A thumbnail date far ahead, so that the stored thumbnail stays fresh
// whenever its page file is written.
constexpr double kLaterThanAnyFile = 80000.0;

class PageFormatConversionTest : public PaneTest {
protected:
    // A single image item "scan.png" whose stored thumbnail is red.
    void OpenPage(const std::string& fileBytes) {
        MakeFolder({Insert(ItemRow{.itemNo = 1, .title = "scan", .ext = "png"}),
                    ThumbRow(1, Solid(Qt::red, 90, 120), kLaterThanAnyFile)});
        ASSERT_TRUE(platform::WriteFileAtomically(page, fileBytes));
        Open();
        QCoreApplication::processEvents();
        // The stored thumbnail changes behind the cell, which shows the red
        // one until it reads its picture again.
        ASSERT_EQ(document.FolderDb().UnregisterThumb(1), 0);
        ASSERT_EQ(document.FolderDb().SetThumbInfo(
                      {.ItemNo = 1,
                       .ThumbDateTime = platform::OleDate::FromValue(kLaterThanAnyFile),
                       .ThumbSizeX = 90,
                       .ThumbSizeY = 120,
                       .ThumbData = PngBytes(Solid(Qt::blue, 90, 120))}),
                  0);
    }
    QColor Shown() {
        pane->viewport()->repaint();
        QCoreApplication::processEvents();
        return Grab().pixelColor(PictureCentre(0));
    }

    const std::string page = folder + "/scan.png";
};

std::string PngFile() {
    const std::vector<std::uint8_t> bytes = PngBytes(Solid(QColor(30, 160, 90), 64, 48));
    return std::string(bytes.begin(), bytes.end());
}

enum class Told { Nothing, SaveFailed, Damaged };

struct Case {
    const char* name;
    bool damaged;  // the page file holds no image
    int format;    // chosen in the dialog
    int depth;
    int formatAfter;  // of the file; 0 when it is left byte for byte
    Told told;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ConversionCaseTest : public PageFormatConversionTest,
                           public ::testing::WithParamInterface<Case> {};

TEST_P(ConversionCaseTest, TheChosenFormatReplacesThePageOrAFailureLeavesItAsItWas) {
    const Case& c = GetParam();
    const std::string file = c.damaged ? std::string("not an image at all") : PngFile();
    OpenPage(file);
    ASSERT_EQ(Shown(), QColor(Qt::red));
    int preselected = 0;
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgConvert&>(shown);
        preselected = dialog.FormatList().currentData().toInt();
        QComboBox& formats = dialog.FormatList();
        formats.setCurrentIndex(formats.findData(c.format));
        dialog.DepthList().setCurrentIndex(dialog.DepthList().findData(c.depth));
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    ConvertPageImageFormat(document, *pane, 0);

    EXPECT_EQ(runner.Runs(), c.damaged ? 0 : 1);
    // A PNG is not on the short list: its first row is preselected.
    EXPECT_EQ(preselected, c.damaged ? 0 : 10);
    const std::vector<std::string> told[] = {
        {},
        {"画像フォーマットの変換に失敗しました。\nファイル「" + page + "」は変更されていません。"},
        {"エラーが発生しました。\nファイル「" + page + "」は壊れています。"},
    };
    EXPECT_EQ(prompts.prompter.texts(), told[static_cast<int>(c.told)]);
    if (c.formatAfter == 0) {
        EXPECT_EQ(platform::ReadFileBytes(page), file);
    } else {
        imaging::ImagingControl control;
        ASSERT_EQ(control.GetFileInfo(page, 1, 0), imaging::kStatusOk);
        EXPECT_EQ(control.GetInfoFormat(), c.formatAfter);
    }
    // Only a converted page is read again.
    EXPECT_EQ(Shown(), c.formatAfter == 0 ? QColor(Qt::red) : QColor(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ConversionCaseTest,
    ::testing::Values(Case{"ToTiff", false, 3, 24, 3, Told::Nothing},
                      Case{"ToGreyJpeg", false, 10, 0, 10, Told::Nothing},
                      Case{"ASaveThatFailsLeavesThePageByteIdentical", false, 3, 16, 0,
                           Told::SaveFailed},
                      Case{"ADamagedFileOpensNoDialog", true, 3, 8, 0, Told::Damaged}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(PageFormatConversionTest, CancelLeavesThePageAndThePicture) {
    const std::string png = PngFile();
    OpenPage(png);
    ASSERT_EQ(Shown(), QColor(Qt::red));
    testing_support::ScriptedModalRunner runner([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    ConvertPageImageFormat(document, *pane, 0);
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_EQ(platform::ReadFileBytes(page), png);
    EXPECT_EQ(Shown(), QColor(Qt::red));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
}  // namespace pane_testing
