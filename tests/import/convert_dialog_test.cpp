// The convert dialog, offscreen: the format groups with their depth and
// compression lists, the preselection, the short and the long format list
// with the gesture that swaps them, and that every format offered can be
// written by the imaging control.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "import/convert_choices.h"
#include "import/dlg_convert.h"
#include "platform/imaging/image_codecs.h"
#include "tests/support/qt_application.h"

namespace {

// Rows are read from the top down, so a comparison checks their order as well as their wording.
std::vector<std::string> Texts(const QComboBox& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row)
        texts.push_back(list.itemText(row).toStdString());
    return texts;
}

// A row without a number as its data reads as 0, the same as a row whose value really is 0.
std::vector<int> Values(const QComboBox& list) {
    std::vector<int> values;
    for (int row = 0; row < list.count(); ++row)
        values.push_back(list.itemData(row).toInt());
    return values;
}

// The same for the plain tables, so that they can be compared without a dialog.
std::vector<int> Values(const std::vector<convert_choices::Row>& rows) {
    std::vector<int> values;
    for (const convert_choices::Row& row : rows)
        values.push_back(row.value);
    return values;
}

TEST(ConvertChoicesTest, EveryFormatNumberHasItsGroupAndCompressions) {
    struct Case {
        std::vector<int> formats;
        int group;
        bool jpeg;
    };
    // A group of -1 means that the format has no lists at all. The group alone does not tell
    // whether a format is JPEG-like: 80 shares group 5 with 10, and 200 shares group 6 with 21,
    // yet neither 80 nor 200 is.
    const Case cases[] = {
        {{0}, 0, false},
        {{1, 14, 56, 74, 75}, 1, false},
        {{2}, 2, false},
        {{3, 17, 87}, 3, false},
        {{4}, 4, false},
        {{5, 10, 11, 20, 83}, 5, true},
        {{80, 82}, 5, false},
        {{6}, 7, false},
        {{16}, 8, false},
        {{21, 22, 23, 24}, 6, true},
        {{25, 26, 27, 28, 29, 50, 51, 52, 53, 66, 67, 68, 69, 70, 71, 72, 73, 77, 78, 79},
         9,
         false},
        {{54}, 10, false},
        {{55}, 11, false},
        {{76}, 12, false},
        {{84}, 13, false},
        {{57, 63, 64, 89, 90}, -1, false},
        {{7, 15, 30, 81, 96, 98, 200}, 6, false},
    };
    for (const Case& c : cases) {
        for (const int format : c.formats) {
            EXPECT_EQ(convert_choices::GroupOf(format), c.group) << format;
            EXPECT_EQ(convert_choices::IsJpegLike(format), c.jpeg) << format;
            const auto lists = convert_choices::ListsFor(format);
            // Lists must be there exactly when there is a group. The assertion ends the test on a
            // mismatch, before the code below reads lists that should not exist.
            ASSERT_EQ(lists.has_value(), c.group != -1) << format;
            if (!lists) continue;
            const convert_choices::List& compression = lists->compression;
            EXPECT_EQ(compression.enabled, c.jpeg) << format;
            EXPECT_EQ(compression.rows.size(), c.jpeg ? 3u : 1u) << format;
            // The selection is an index into the rows, not a value. A JPEG-like format points at
            // the row with value 2, any other at its single row with -1.
            EXPECT_EQ(compression.rows[compression.selected].value, c.jpeg ? 2 : -1) << format;
        }
    }
}

TEST(ConvertChoicesTest, EachGroupHasItsDepthList) {
    struct Case {
        int format;  // one of the group
        std::vector<int> depths;
        int selected;
    };
    const Case cases[] = {
        {0, {-1}, -1},
        {75, {1, 4, 8, 24}, 8},
        {2, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 16, 24}, 8},
        {4, {8, 16, 24, 32}, 8},
        {10, {0, 24}, 24},
        {22, {24}, 24},
        {6, {1, 4, 8, 16, 24, 32}, 8},
        {16, {0}, 0},
        {29, {1}, 1},
        {54, {1, 4, 8}, 8},
        {55, {1, 4, 8, 24, 32}, 8},
        {76, {1, 8, 24}, 8},
        {84, {4, 8}, 8},
    };
    for (const Case& c : cases) {
        // The result is used without a check, so the table may only name formats that have a
        // group; 57, for one, has no lists to read.
        const convert_choices::List depth = convert_choices::ListsFor(c.format)->depth;
        EXPECT_EQ(Values(depth.rows), c.depths) << c.format;
        EXPECT_EQ(depth.rows[depth.selected].value, c.selected) << c.format;
        // A list with one row leaves nothing to choose and is disabled: format 22 offers only 24,
        // while format 10 offers 0 and 24.
        EXPECT_EQ(depth.enabled, c.depths.size() > 1) << c.format;
    }
}

// Each format offered, saved at the depth and compression the dialog
// selects for it, is written by the imaging control.
TEST(ConvertChoicesTest, OnlyFormatsTheImagingControlWritesAreOffered) {
    // The order matters: the dialog falls back on the first row when it cannot preselect a format,
    // and 10 leads both lists.
    EXPECT_EQ(Values(convert_choices::ShortFormatList()), (std::vector<int>{10, 6, 3, 27, 29}));
    EXPECT_EQ(Values(convert_choices::LongFormatList()),
              (std::vector<int>{10, 23, 21, 2, 75, 6, 3, 17, 11, 24, 22, 25, 27, 28, 29}));
    QImage pixels(16, 12, QImage::Format_RGB32);
    pixels.fill(qRgb(40, 120, 200));
    imaging::Image image{pixels, 24, 200, 200};
    for (const convert_choices::Row& format : convert_choices::LongFormatList()) {
        EXPECT_FALSE(format.text.empty()) << format.value;
        // An offered format must have lists, since the optional is dereferenced unchecked.
        const convert_choices::FormatLists lists = *convert_choices::ListsFor(format.value);
        const int depth = lists.depth.rows[lists.depth.selected].value;
        const int quality = lists.compression.rows[lists.compression.selected].value;
        std::vector<std::uint8_t> bytes;
        // A depth value of 0 is the greyscale row, which the encoder gets as 8 bits; other depths
        // are passed on as they are. The compression value goes in as the quality.
        EXPECT_EQ(imaging::EncodeImageFile(image, format.value, depth == 0 ? 8 : depth, quality, {},
                                           bytes),
                  imaging::kStatusOk)
            << format.value;
    }
}

class ConvertDialogTest : public ::testing::Test {
protected:
    // The choice is set before InitDialog, which preselects from it. A depth of -1 leaves the pick
    // to the format's group. Some tests open the same dialog several times, so InitDialog has to
    // refill the lists rather than add to them.
    void Open(int format, int depth, int compression) {
        dialog.SetChoice(format, depth, compression);
        dialog.InitDialog();
        dialog.show();
    }
    // The OK button is found by its object name. If that name changes, findChild gives null and
    // the click crashes instead of failing an expectation.
    void ClickOk() { dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click(); }
    // `button` is the one double-clicked, `buttons` are all those held at that moment. The event
    // goes straight to the dialog, whatever widget lies at the point, and has been handled when
    // sendEvent returns.
    void DoubleClick(Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers) {
        const QPoint inside(4, dialog.height() - 4);
        QMouseEvent event(QEvent::MouseButtonDblClick, inside, dialog.mapToGlobal(inside), button,
                          buttons, modifiers);
        QCoreApplication::sendEvent(&dialog, &event);
    }

    // Members are built in the order they are declared, and a widget needs an existing
    // QApplication, so this must stay above the dialog.
    QApplication& application = testing_support::EnsureApplication();
    CDlgConvert dialog;
};

TEST_F(ConvertDialogTest, JpegOffersGreyOrFullColourAndThreeCompressions) {
    Open(10, -1, -1);
    EXPECT_EQ(dialog.FormatList().currentData().toInt(), 10);
    EXPECT_EQ(Texts(dialog.DepthList()),
              (std::vector<std::string>{"グレースケール", "24bit カラー"}));
    EXPECT_EQ(dialog.DepthList().currentText().toStdString(), "24bit カラー");
    EXPECT_TRUE(dialog.DepthList().isEnabled());
    EXPECT_EQ(Texts(dialog.CompressionList()),
              (std::vector<std::string>{"低圧縮", "中圧縮", "高圧縮"}));
    // The numbers run against the wording: low compression is 255 and high compression is 2, as
    // they are qualities.
    EXPECT_EQ(Values(dialog.CompressionList()), (std::vector<int>{255, 120, 2}));
    EXPECT_EQ(dialog.CompressionList().currentText().toStdString(), "高圧縮");
    EXPECT_TRUE(dialog.CompressionList().isEnabled());
    ClickOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Format(), 10);
    EXPECT_EQ(dialog.Depth(), 24);
    EXPECT_EQ(dialog.Compression(), 2);
}

TEST_F(ConvertDialogTest, TiffOffersTenDepthsAndNoCompression) {
    Open(3, -1, -1);
    EXPECT_EQ(Texts(dialog.DepthList()),
              (std::vector<std::string>{"白黒", "2bit カラー", "3bit カラー", "4bit カラー",
                                        "5bit カラー", "6bit カラー", "7bit カラー", "256色",
                                        "16bit カラー", "24bit カラー"}));
    EXPECT_EQ(dialog.DepthList().currentText().toStdString(), "256色");
    // The disabled list still holds one row, with an empty text and the value -1, which OK then
    // hands back.
    EXPECT_EQ(Texts(dialog.CompressionList()), std::vector<std::string>{""});
    EXPECT_FALSE(dialog.CompressionList().isEnabled());
    ClickOk();
    EXPECT_EQ(dialog.Format(), 3);
    EXPECT_EQ(dialog.Depth(), 8);
    EXPECT_EQ(dialog.Compression(), -1);
}

TEST_F(ConvertDialogTest, TheFileFormatIsPreselectedWithTheDepthAskedFor) {
    struct Case {
        const char* name;
        int format;
        int depth;
        int shownFormat;
        int shownDepth;
    };
    // A depth of 99 is in no row and gives the first one, 1, not the group's own 8. In the last
    // case the depth asked for is dropped with the format: looked up in the list of 10, which has
    // 0 and 24, a depth of 1 would have given the first row, 0, instead of 24.
    const Case cases[] = {
        {"BMP keeping the group's depth", 6, -1, 6, 8},
        {"BMP at 24 bits", 6, 24, 6, 24},
        {"a depth the list lacks takes the first row", 3, 99, 3, 1},
        {"a format the short list lacks takes the first row", 75, -1, 10, 24},
        {"no format: the group's own depth", 0, 1, 10, 24},
    };
    for (const Case& c : cases) {
        Open(c.format, c.depth, -1);
        EXPECT_EQ(dialog.FormatList().count(), 5) << c.name;
        EXPECT_EQ(dialog.FormatList().currentData().toInt(), c.shownFormat) << c.name;
        EXPECT_EQ(dialog.DepthList().currentData().toInt(), c.shownDepth) << c.name;
    }
}

TEST_F(ConvertDialogTest, ChoosingAnotherFormatRefillsTheDepthAndCompressionLists) {
    Open(10, -1, -1);
    // Setting the index refills the other two lists before the call returns. If 29 were not
    // offered, findData would give -1 and clear the selection.
    dialog.FormatList().setCurrentIndex(dialog.FormatList().findData(29));
    EXPECT_EQ(Texts(dialog.DepthList()), std::vector<std::string>{"白黒"});
    EXPECT_FALSE(dialog.DepthList().isEnabled());
    EXPECT_FALSE(dialog.CompressionList().isEnabled());
    ClickOk();
    // The results come from the refilled lists; values kept from format 10 would show as 24 and 2.
    EXPECT_EQ(dialog.Format(), 29);
    EXPECT_EQ(dialog.Depth(), 1);
    EXPECT_EQ(dialog.Compression(), -1);
}

TEST_F(ConvertDialogTest, TheLongListComesOnlyWithBothButtonsShiftAndCtrlHeld) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        bool longList;
    };
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier;
    // The first five cases each miss at least one condition of the gesture; only the last meets
    // them all.
    const Case cases[] = {
        {"a plain right double-click", Qt::RightButton, Qt::RightButton, {}, false},
        {"without the left button", Qt::RightButton, Qt::RightButton, keys, false},
        {"without Shift", Qt::RightButton, both, Qt::ControlModifier, false},
        {"without Ctrl", Qt::RightButton, both, Qt::ShiftModifier, false},
        {"a left double-click with all held", Qt::LeftButton, both, keys, false},
        {"all four", Qt::RightButton, both, keys, true},
    };
    for (const Case& c : cases) {
        Open(6, -1, -1);
        DoubleClick(c.button, c.buttons, c.modifiers);
        EXPECT_EQ(dialog.FormatList().count(), c.longList ? 15 : 5) << c.name;
        // The swap selects the first row, 10, although the long list holds 6 as well. Without the
        // swap the preselected 6 stays.
        EXPECT_EQ(dialog.FormatList().currentData().toInt(), c.longList ? 10 : 6) << c.name;
    }
}

TEST_F(ConvertDialogTest, AfterTheSwitchToTheLongListOkGivesTheFormatsOwnDepthAndCompression) {
    Open(3, -1, -1);
    // A depth of 16 is in the list of format 3 but not in that of format 10, so a value left over
    // from before the swap would be noticed.
    dialog.DepthList().setCurrentIndex(dialog.DepthList().findData(16));
    DoubleClick(Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(dialog.FormatList().currentData().toInt(), 10);
    EXPECT_EQ(Values(dialog.DepthList()), (std::vector<int>{0, 24}));
    EXPECT_EQ(Values(dialog.CompressionList()), (std::vector<int>{255, 120, 2}));
    ClickOk();
    // The depth is the group's own 24, neither the 16 chosen earlier nor the first row's 0.
    EXPECT_EQ(dialog.Format(), 10);
    EXPECT_EQ(dialog.Depth(), 24);
    EXPECT_EQ(dialog.Compression(), 2);
}

}  // namespace
