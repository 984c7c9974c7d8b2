// A thumbnail cell's geometry: where its parts stand around its anchor, its
// extent, caption lines, picture area and frame, how a loaded picture sizes
// it, the page bar's zones, when a stored thumbnail is made again, and the
// values the private messages carry.
#include "panes/cell_layout.h"

#include <gtest/gtest.h>

#include <QRegion>

namespace cell_layout {
namespace {

// Parts are centred on the anchor's x and stacked down from its y. For the single item 100 - 93 /
// 2 gives the picture's left edge 54, and two caption steps of 22 give its top 94.
TEST(CellLayoutTest, PartsStandAroundTheAnchor) {
    EXPECT_EQ(CaptionLineStep(18), 22);
    EXPECT_EQ(CaptionLineStep(26), 26) << "lines taller than 22 pixels move apart";
    EXPECT_EQ(PictureWindowSize(false, QSize(90, 120)), QSize(93, 123));
    // A single item's window adds 3 pixels to the picture; a document's adds 4 more for the back
    // page that shows behind the front one.
    EXPECT_EQ(PictureWindowSize(true, QSize(90, 120)), QSize(97, 127));

    const CellParts single =
        LayoutCellParts(QPoint(100, 50), false, 22, QSize(4, 26), QSize(60, 26), QSize(93, 123));
    EXPECT_EQ(single.documentTitle, QRect(98, 50, 4, 26));
    EXPECT_EQ(single.pageTitle, QRect(70, 72, 60, 26));
    EXPECT_EQ(single.picture, QRect(54, 94, 93, 123));

    const CellParts document =
        LayoutCellParts(QPoint(100, 50), true, 26, QSize(81, 26), QSize(60, 26), QSize(97, 127));
    EXPECT_EQ(document.documentTitle, QRect(60, 50, 81, 26));
    EXPECT_EQ(document.pageTitle, QRect(70, 76, 60, 26));
    EXPECT_EQ(document.picture, QRect(54, 102, 97, 127))
        << "the front page is centred, the back page sticks out to the right";
    // The bar starts right below the picture window, at 102 + 127 = 229, and is 101 pixels wide,
    // centred on the anchor.
    EXPECT_EQ(document.pageBar, QRect(50, 229, 101, 20));
}

// The height is two caption steps and the picture, plus the 20 pixels of the page bar for a
// document: 44 + 127 + 20 = 191, against 44 + 123 = 167 for a single item. The width is that of
// the widest part.
TEST(CellLayoutTest, TheExtentReachesTheWidestPartAndTheLowest) {
    EXPECT_EQ(CellExtent(true, 22, 80, 60, QSize(97, 127)), QSize(101, 191))
        << "the page bar is the widest";
    EXPECT_EQ(CellExtent(true, 22, 214, 60, QSize(197, 127)), QSize(214, 191));
    EXPECT_EQ(CellExtent(true, 22, 80, 60, QSize(107, 127)), QSize(111, 191))
        << "a document's picture counts 4 pixels more";
    EXPECT_EQ(CellExtent(false, 22, 4, 120, QSize(93, 123)), QSize(120, 167));
    EXPECT_EQ(CellExtent(false, 26, 4, 60, QSize(93, 123)), QSize(93, 175));
}

TEST(CellLayoutTest, CaptionLinesFitTheirTextUpTo210Pixels) {
    EXPECT_EQ(CaptionLineRect(100, 72, 60, 24), QRect(68, 72, 64, 26));
    EXPECT_EQ(CaptionLineRect(100, 72, 300, 24), QRect(-7, 72, 214, 26))
        << "a longer text is cut: the line is 214 pixels wide";
    EXPECT_EQ(CaptionLineRect(100, 72, 0, 24), QRect(98, 72, 4, 26));
}

// The area leaves out the frame and, for a document, the back page's 4 pixels, so both kinds offer
// the same 90 x 120. An icon of 32 then starts at 1 + (90 - 32) / 2 = 30.
TEST(CellLayoutTest, PictureAreaAndCentring) {
    EXPECT_EQ(PictureArea(false, QSize(93, 123)), QRect(1, 1, 90, 120));
    EXPECT_EQ(PictureArea(true, QSize(97, 127)), QRect(1, 1, 90, 120));
    EXPECT_EQ(FrontPage(true, QSize(97, 127)), QRect(0, 0, 93, 123));
    EXPECT_EQ(FrontPage(false, QSize(93, 123)), QRect(0, 0, 93, 123));
    EXPECT_EQ(CenteredIn(QRect(1, 1, 90, 120), QSize(32, 32)), QPoint(30, 45));
}

// The two sides are settled separately. In the fourth row the width 60 is not above 77, so the
// stored 120 stays, while the height 200 replaces 150. A document takes the larger of the stored
// and the loaded side, so a smaller page leaves its cell as it was.
TEST(CellLayoutTest, ALoadedPictureSizesTheCell) {
    struct Case {
        const char* name;
        bool document;
        QSize thumbSize;
        QSize picture;
        QSize expected;
    };
    const Case cases[] = {
        {"a picture of the stored size", false, {90, 120}, {90, 120}, {90, 120}},
        {"an icon keeps the smallest area", false, {0, 0}, {32, 32}, {77, 77}},
        {"a larger picture widens a single item", false, {77, 77}, {100, 80}, {100, 80}},
        {"a single item keeps a side where the picture is not above 77",
         false,
         {120, 150},
         {60, 200},
         {120, 200}},
        {"a document grows to the picture", true, {77, 77}, {100, 60}, {100, 77}},
        {"a document never shrinks", true, {120, 130}, {90, 100}, {120, 130}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdjustedThumbSize(c.document, c.thumbSize, c.picture), c.expected) << c.name;
    }
}

// The picture area covers x 1 to 90 of the 93 pixels, so 91 and 92 are both frame on the right.
// The strips are joined into a region because a point may lie in whichever of them covers it.
TEST(CellLayoutTest, TheFrameStripsCoverTheFrameAndNothingInside) {
    const QSize single(93, 123);
    QRegion strips;
    for (const QRect& strip : FrameStrips(false, single))
        strips += strip;
    EXPECT_TRUE(strips.contains(QPoint(0, 0)));
    EXPECT_TRUE(strips.contains(QPoint(92, 122)));
    EXPECT_TRUE(strips.contains(QPoint(91, 60)));
    EXPECT_FALSE(strips.contains(QPoint(2, 2)));
    EXPECT_FALSE(strips.contains(QPoint(46, 60)));

    const QSize document(97, 127);
    // The front page takes 93 x 123 of the 97 x 127 window. (1, 125) lies below it and (95, 1) to
    // its right, in the two corners that neither page reaches, and the strips have to cover these
    // too.
    QRegion documentStrips;
    for (const QRect& strip : FrameStrips(true, document))
        documentStrips += strip;
    EXPECT_TRUE(documentStrips.contains(QPoint(92, 122))) << "the front page's corner";
    EXPECT_TRUE(documentStrips.contains(QPoint(96, 126))) << "the back page's corner";
    EXPECT_TRUE(documentStrips.contains(QPoint(1, 125))) << "the corner square";
    EXPECT_TRUE(documentStrips.contains(QPoint(95, 1))) << "the corner square";
    EXPECT_FALSE(documentStrips.contains(QPoint(46, 60)));
}

// Zone 1 is previous, 2 is next and 3, the middle, chooses a page; the outer zones are 20 pixels
// wide each. A press gives 0 where there is no page to go to, with pages counted from 1.
TEST(PageBarZoneTest, ZonesByXAndTheEndsOfTheDocument) {
    struct Case {
        int x;
        int zone;
    };
    for (const Case& c :
         {Case{0, 1}, Case{19, 1}, Case{20, 3}, Case{80, 3}, Case{81, 2}, Case{100, 2}}) {
        EXPECT_EQ(PageBarZone(c.x), c.zone) << "x " << c.x;
    }
    struct Press {
        const char* name;
        int x;
        int page;
        int count;
        int zone;
    };
    const Press presses[] = {
        {"previous on the first page beeps", 5, 1, 3, 0}, {"previous", 5, 2, 3, 1},
        {"next on the last page beeps", 90, 3, 3, 0},     {"next", 90, 2, 3, 2},
        {"choose, even with one page", 50, 1, 1, 3},
    };
    for (const Press& p : presses) {
        EXPECT_EQ(PageBarPressZone(p.x, p.page, p.count), p.zone) << p.name;
    }
    // The hit test checks the height of the bar as well: y runs from 0 to 19 and x from 0 to 100,
    // so (50, 20) and (101, 5) are already outside.
    EXPECT_TRUE(InPageBarZone(3, QPoint(50, 10)));
    EXPECT_FALSE(InPageBarZone(3, QPoint(50, 20))) << "below the bar";
    EXPECT_TRUE(InPageBarZone(1, QPoint(19, 5)));
    EXPECT_FALSE(InPageBarZone(1, QPoint(20, 5)));
    EXPECT_TRUE(InPageBarZone(2, QPoint(100, 19)));
    EXPECT_FALSE(InPageBarZone(2, QPoint(101, 5))) << "right of the bar";
}

// A thumbnail is stale when it has no time stamp, when the page was written later, or when both
// sides are below 77. Equal times keep it, and so does an unknown page time, which gives nothing
// to compare with.
TEST(StoredThumbnailTest, OlderThanThePageOrTooSmallIsMadeAgain) {
    using platform::OleDate;
    struct Case {
        const char* name;
        OleDate made;
        OleDate written;
        QSize size;
        bool stale;
    };
    const Case cases[] = {
        {"made after the page was written",
         OleDate::FromValue(45000.5),
         OleDate::FromValue(45000.4),
         {90, 120},
         false},
        {"made at the same second",
         OleDate::FromValue(45000.5),
         OleDate::FromValue(45000.5),
         {90, 120},
         false},
        {"the page was written since",
         OleDate::FromValue(45000.5),
         OleDate::FromValue(45000.6),
         {90, 120},
         true},
        {"no time stamp", OleDate(), OleDate::FromValue(45000.4), {90, 120}, true},
        {"the page's time is unknown", OleDate::FromValue(45000.5), OleDate(), {90, 120}, false},
        {"smaller than 77 on both sides",
         OleDate::FromValue(45000.5),
         OleDate::FromValue(45000.4),
         {76, 76},
         true},
        {"77 on one side",
         OleDate::FromValue(45000.5),
         OleDate::FromValue(45000.4),
         {76, 77},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThumbnailIsStale(c.made, c.written, c.size), c.stale) << c.name;
    }
}

// The flags are the Windows MK_ values joined by or: left 1, right 2, Shift 4, Control 8, middle
// 0x10. Left with Control is therefore 9, and Alt, which has no flag of its own, adds nothing.
TEST(MessageValuesTest, KeyFlagsAndPackedPoints) {
    EXPECT_EQ(MouseKeyFlags(Qt::LeftButton, Qt::NoModifier), 0x1);
    EXPECT_EQ(MouseKeyFlags(Qt::LeftButton, Qt::ControlModifier), 0x9);
    EXPECT_EQ(MouseKeyFlags(Qt::RightButton, Qt::ShiftModifier), 0x6);
    EXPECT_EQ(MouseKeyFlags(Qt::MiddleButton, Qt::AltModifier), 0x10);
    EXPECT_EQ(PackPoint(QPoint(10, 200)), 10 + (200 << 16));
    // x is cut to its low 16 bits before y is added, so -3 becomes 0xFFFD and its sign does not
    // spill into y. Whoever unpacks the value has to read the low half as signed to get -3 back.
    EXPECT_EQ(PackPoint(QPoint(-3, 5)), 0xFFFD + (5 << 16)) << "x left of the cell";
}

}  // namespace
}  // namespace cell_layout
