// Scanned pages written as BMP files and read back by Qt, pixel for pixel;
// blocks the writer cannot read are refused and leave no file.
#include "app/save_scanned_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/app/packed_dib.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::DibShape;

// Copies the bytes because a field may lie unaligned, such as the file size at offset 2. The value
// comes in the machine's byte order, which matches BMP's on a little-endian one. The offset plus
// the size of T has to lie within the bytes.
template <typename T>
T FieldAt(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Source rows may be longer than the file's: 5 pixels of 24 bits take 15 bytes, padded to 16,
// while an image size of 72 over 3 rows tells of 24-byte rows. FromHeader trusts that field;
// Padded ignores it, so the same 72 over a block with 16-byte rows still reads correctly.
TEST(SaveScannedPageTest, PagesReadBackAsTheyWereScanned) {
    const struct {
        const char* name;
        DibShape shape;
        SourceRows rows = SourceRows::FromHeader;
    } cases[] = {
        {"1 bit", {.width = 13, .height = 5, .bits = 1}},
        {"4 bits without a used-colour count", {.width = 7, .height = 3, .bits = 4}},
        {"8 bits", {.width = 9, .height = 4, .bits = 8}},
        {"24 bits", {.width = 5, .height = 3, .bits = 24}},
        {"32 bits", {.width = 3, .height = 2, .bits = 32}},
        {"32 bits with colour masks", {.width = 3, .height = 2, .bits = 32, .compression = 3}},
        {"8 bits with 16 colours", {.width = 6, .height = 3, .bits = 8, .colorsUsed = 16}},
        {"image-size field 0: rows from the block",
         {.width = 5, .height = 4, .bits = 8, .rowBytes = 12, .imageSize = 0}},
        {"long source rows told by the image size",
         {.width = 5, .height = 3, .bits = 24, .rowBytes = 24}},
        {"rows padded whatever the image size says",
         {.width = 5, .height = 3, .bits = 24, .imageSize = 72},
         SourceRows::Padded},
        {"top-down rows", {.width = 4, .height = -3, .bits = 24}},
        {"top-down 1 bit", {.width = 17, .height = -2, .bits = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that the listing at the end shows this save alone.
        const testing_support::TempDir dir;
        const std::string path = dir / "1.bmp";
        const platform::UniqueGlobalBlock block = testing_support::DibBlock(c.shape);
        const PageSaveResult saved = SaveScannedPage(path, block.get(), c.rows);
        ASSERT_EQ(saved.status, PageSave::Written) << saved.reason;

        const QImage image(QString::fromStdString(path), "BMP");
        ASSERT_FALSE(image.isNull());
        // Brought to one format, as Qt loads the bit depths into different ones and images of
        // different formats do not compare equal.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), testing_support::PictureOf(c.shape));
        // The file's own fields: its size, where its rows start, a bottom-up
        // height and the image size of its padded rows.
        const std::string file = testing_support::ReadFile(path);
        // The source height is negative for top-down rows, but the file is written bottom-up with
        // a positive one.
        const int rows = std::abs(c.shape.height);
        // The rows as the file holds them, without the source's extra bytes: 13 pixels of 1 bit
        // take 4 bytes, times 5 rows is 20.
        const std::uint32_t pixels = static_cast<std::uint32_t>(
            testing_support::PaddedRow(c.shape.width, c.shape.bits) * rows);
        EXPECT_EQ(FieldAt<std::uint32_t>(file, 2), file.size());
        // The rows reach to the end of the file, so their start is the file size less their
        // length.
        EXPECT_EQ(FieldAt<std::uint32_t>(file, 10), file.size() - pixels);
        EXPECT_EQ(FieldAt<std::int32_t>(file, 22), rows);
        EXPECT_EQ(FieldAt<std::uint32_t>(file, 34), pixels);
        EXPECT_EQ(testing_support::SortedNames(dir.path()), std::vector<std::string>{"1.bmp"});
    }
}

// Each case starts from a well-formed block and breaks one thing, by its shape or by overwriting
// header fields. The block begins with the info header, so these offsets are 14 less than in the
// saved file: height is at 8 here and at 22 there. An image size of 72 is refused here because
// FromHeader believes it, though the block holds just 48 bytes of rows.
TEST(SaveScannedPageTest, BlocksThatAreNoReadablePageAreRefusedAndLeaveNoFile) {
    const struct {
        const char* name;
        DibShape shape;
        SourceRows rows = SourceRows::FromHeader;
        std::function<void(std::vector<unsigned char>&)> spoil = {};
    } cases[] = {
        {"a colour table shorter than the header claims",
         {.bits = 8, .colorsUsed = 0, .tableColors = 16, .rowBytes = 8, .imageSize = 0}},
        {"rows missing at the end", {.width = 8, .height = 4, .bits = 8, .shortBy = 3}},
        {"an image size beyond the block", {.width = 5, .height = 3, .bits = 24, .imageSize = 72}},
        {"rows shorter than the pixels",
         {.width = 8, .height = 2, .bits = 8, .imageSize = 0},
         {},
         [](auto& b) { testing_support::Put<std::int32_t>(b, 4, 16); }},
        {"a header below 40 bytes",
         {},
         {},
         [](auto& b) { testing_support::Put<std::uint32_t>(b, 0, 12); }},
        {"width 0", {}, {}, [](auto& b) { testing_support::Put<std::int32_t>(b, 4, 0); }},
        {"a negative width", {}, {}, [](auto& b) { testing_support::Put<std::int32_t>(b, 4, -8); }},
        {"height 0", {}, {}, [](auto& b) { testing_support::Put<std::int32_t>(b, 8, 0); }},
        {"16 bits", {}, {}, [](auto& b) { testing_support::Put<std::uint16_t>(b, 14, 16); }},
        {"run-length compression",
         {},
         {},
         [](auto& b) { testing_support::Put<std::uint32_t>(b, 16, 1); }},
        {"more colours than 8 bits hold",
         {},
         {},
         [](auto& b) { testing_support::Put<std::uint32_t>(b, 32, 300); }},
        {"sizes whose product overflows",
         {.width = 4, .height = 1, .bits = 24},
         {},
         [](auto& b) {
             // One row of that width alone takes about 6.4 billion bytes, beyond 32 bits, and
             // times the height the product passes the signed 64-bit range too. A wrapped size
             // could look small enough to fit the block.
             testing_support::Put<std::int32_t>(b, 4, 0x7FFFFFFF);
             testing_support::Put<std::int32_t>(b, 8, 0x7FFFFFFF);
         }},
        {"the lowest height",
         {},
         {},
         [](auto& b) { testing_support::Put<std::int32_t>(b, 8, INT32_MIN); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempDir dir;
        // Built as plain bytes first, so that the header can be altered before it is copied into
        // the global block.
        std::vector<unsigned char> bytes = testing_support::DibBytes(c.shape);
        // An empty function tests false: those cases are wrong by their shape already.
        if (c.spoil) c.spoil(bytes);
        const platform::UniqueGlobalBlock block(GlobalBlockAlloc(bytes.size()));
        std::memcpy(GlobalBlockData(block.get()), bytes.data(), bytes.size());
        const PageSaveResult saved = SaveScannedPage(dir / "1.bmp", block.get(), c.rows);
        EXPECT_EQ(saved.status, PageSave::Refused);
        EXPECT_FALSE(saved.reason.empty());
        // Not even an empty file may stay behind, as it would pass for a saved page.
        EXPECT_TRUE(testing_support::SortedNames(dir.path()).empty());
    }
}

TEST(SaveScannedPageTest, ANullBlockWritesNothingAndAFileThatCannotBeMadeLeavesNothing) {
    const testing_support::TempDir dir;
    // No block at all is told apart from a block that was refused.
    EXPECT_EQ(SaveScannedPage(dir / "1.bmp", nullptr, SourceRows::FromHeader).status,
              PageSave::NoPage);
    // A default shape is a readable page, so the failure below comes from the path alone.
    const platform::UniqueGlobalBlock block = testing_support::DibBlock({});
    const PageSaveResult saved =
        SaveScannedPage(dir / "missing/1.bmp", block.get(), SourceRows::FromHeader);
    EXPECT_EQ(saved.status, PageSave::NotWritten);
    EXPECT_FALSE(saved.reason.empty());
    // The missing folder is not created on the way either.
    EXPECT_TRUE(testing_support::SortedNames(dir.path()).empty());
}

}  // namespace
