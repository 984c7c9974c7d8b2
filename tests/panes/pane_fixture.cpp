/*
 * Builds the SQL INSERT statements for items, stacks and thumbnails as text, and runs a thumbnail
 * pane over a folder database filled by them. A test first passes its statements to MakeFolder and
 * then calls Open, which makes the pane and its port, hands the port to the fake windows and fills
 * the pane through the document. The folder path ties these steps together. The destructor takes
 * the links down again, those that point at an object before the object itself.
 */
#include "tests/panes/pane_fixture.h"

#include <QBuffer>
#include <QTest>

#include "tests/app/document_fixture.h"
#include "tests/support/qt_application.h"

namespace pane_testing {

namespace {

// The text goes in as it stands, so titles must hold no single quote: p1 becomes 'p1'.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string Number(int value) {
    return std::to_string(value);
}

}  // namespace

std::string Insert(const ItemRow& row) {
    const std::string stack = row.stackNo == 0 ? "NULL" : Number(row.stackNo);
    // A single item belongs to no page, so both columns become NULL whatever pageNo holds.
    const std::string page = row.stackNo == 0 ? "NULL" : Number(row.pageNo);
    return "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, TextExt, OfficialDate, "
           "LastModifiedDate, StackNo, PageNo, SingleItemPosX, SingleItemPosY) VALUES(" +
           Number(row.itemNo) + ", " + Quoted(row.title + "." + row.ext) + ", " + Quoted(row.ext) +
           ", " + Number(row.imageLevel) + ", " + Quoted(row.textExt) + ", " +
           Number(row.officialDate) + ", " + Number(row.lastModifiedDate) + ", " + stack + ", " +
           page + ", " + Number(row.position.x()) + ", " + Number(row.position.y()) + ")";
}

std::string Insert(const StackRow& row) {
    return "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo, OfficialDate, StackPosX, "
           "StackPosY) VALUES(" +
           Number(row.stackNo) + ", " + Quoted(row.title) + ", " + Number(row.curPageNo) + ", " +
           Number(row.officialDate) + ", " + Number(row.position.x()) + ", " +
           Number(row.position.y()) + ")";
}

std::vector<std::uint8_t> PngBytes(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Reduced to a palette of at most 256 colours, so that the PNG comes out with no more than 8
    // bits a pixel; the caller's picture is left as it was.
    picture.convertToFormat(QImage::Format_Indexed8).save(&buffer, "PNG");
    return std::vector<std::uint8_t>(png.begin(), png.end());
}

std::string ThumbRow(int itemNo, const QImage& picture, double made) {
    const std::vector<std::uint8_t> bytes = PngBytes(picture);
    const QByteArray png(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
    // The PNG goes in as a blob literal of two hex digits a byte, and the default time 45000.5 as
    // 45000.500000.
    return "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
           "VALUES(" +
           Number(itemNo) + ", " + std::to_string(made) + ", " + Number(picture.width()) + ", " +
           Number(picture.height()) + ", x'" + png.toHex().toStdString() + "')";
}

QImage Solid(const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

std::vector<std::string> ThreeColourStack() {
    return {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 2}),
            Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
            Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
            Insert(ItemRow{.itemNo = 3, .title = "p3", .stackNo = 1, .pageNo = 3}),
            ThumbRow(1, Solid(Qt::red, 90, 120)),
            ThumbRow(2, Solid(Qt::green, 90, 120)),
            ThumbRow(3, Solid(Qt::blue, 90, 120))};
}

PaneTest::PaneTest() {
    testing_support::EnsureApplication();
    testing_support::UseOwnProgramFolder();
    import.store = true;
    document.SetWindows(&windows);
    document.SetPaneMode(PaneMode::Thumbnails);
}

PaneTest::~PaneTest() {
    // The windows hold a bare pointer to the port and the port was made over the pane, so they are
    // let go in this order.
    windows.realThumbnails = nullptr;
    port.reset();
    pane.reset();
    document.CloseCurrentFolder();
    document.SetWindows(nullptr);
}

void PaneTest::MakeFolder(const std::vector<std::string>& statements) {
    testing_support::MakeDocumentFolder(folder, statements);
}

void PaneTest::Open(QSize size, ThumbnailRecords* shown) {
    pane = std::make_unique<CThumbnailPane>(
        CThumbnailPane::kFolderMode, shown != nullptr ? *shown : records, host, &profile, nullptr);
    port = std::make_unique<ThumbnailPanePort>(*pane);
    windows.realThumbnails = port.get();
    pane->resize(size);
    pane->show();
    // A failed assertion returns from Open alone, so the pane stays unfilled and the calling test
    // still runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    Fill();
}

void PaneTest::Fill(bool resetScroll) {
    // The list is asked for by a path with a closing slash, which folder lacks.
    document.MakeListForThumbView(folder + "/", resetScroll);
}

CThumbnailCell& PaneTest::Cell(int index) {
    CThumbnailCell* cell = pane->Cell(index);
    EXPECT_NE(cell, nullptr) << "cell " << index;
    return *cell;
}

QImage PaneTest::Grab() {
    return pane->grab().toImage();
}

QRect PaneTest::InPane(const QWidget& part) {
    return QRect(part.mapTo(pane.get(), QPoint(0, 0)), part.size());
}

QPoint PaneTest::PictureCentre(int index) {
    return InPane(Cell(index)).center();
}

}  // namespace pane_testing
