/*
 * Builds clipboard blocks from document references and reads them back, checking the bytes in
 * between against a fixed layout: a four-byte count, then records of 480 bytes each. Encoding is
 * tested for what it writes, what it reports as left out by index, and how it leaves unused room.
 * Decoding is tested on encoded blocks that are then damaged through small helpers, so each
 * malformed block differs from a good one in a known place.
 */
#include "app/core/clipboard_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using clipboard_block::Decode;
using clipboard_block::DocumentReference;
using clipboard_block::Encode;
using clipboard_block::kCountSize;
using clipboard_block::kRecordSize;
using Bytes = std::vector<std::uint8_t>;

const DocumentReference kStack{"/home/u/書類/", true, "請求書 2026年", ""};
const DocumentReference kItem{"/home/u/書類/", false, "見積", "tif"};
// The title holds a dot of its own and the extension is upper case, so a round trip fails if the
// two are joined and split again or the case is changed.
const DocumentReference kOther{"/mnt/b/", false, "a.tif", "TXT"};

// `room` counts records, not bytes. Use this only where every reference is expected to fit, since
// any index in `leftOut` fails the calling test.
Bytes EncodeAll(const std::vector<DocumentReference>& references, std::size_t room) {
    std::vector<std::size_t> leftOut;
    Bytes block = Encode(references, room, leftOut);
    EXPECT_TRUE(leftOut.empty());
    return block;
}

// The block must hold at least four bytes. The top byte is widened to unsigned before its shift,
// because a value of 128 or more would not fit a signed int after moving up 24 bits.
std::int32_t CountOf(const Bytes& block) {
    return static_cast<std::int32_t>(block[0] | block[1] << 8 | block[2] << 16 |
                                     std::uint32_t{block[3]} << 24);
}

TEST(ClipboardBlockTest, ReferencesTravelWhole) {
    const std::vector<DocumentReference> references = {kStack, kItem, kOther};
    const Bytes block = EncodeAll(references, 3);
    ASSERT_EQ(block.size(), kCountSize + 3 * kRecordSize);
    EXPECT_EQ(CountOf(block), 3);
    EXPECT_EQ(Decode(block), references);
}

TEST(ClipboardBlockTest, TheLayoutIsLittleEndianWithFixedFields) {
    // The stack goes second here, so its kind of 1 is read at 4 + 480 + 264 = 748, which also
    // proves the record stride.
    const Bytes block = EncodeAll({kItem, kStack}, 2);
    EXPECT_EQ((Bytes{block.begin(), block.begin() + 4}), (Bytes{2, 0, 0, 0}));
    const std::uint8_t* second = block.data() + kCountSize + kRecordSize;
    EXPECT_STREQ(reinterpret_cast<const char*>(second), "/home/u/書類/");
    EXPECT_EQ((Bytes{second + 264, second + 268}), (Bytes{1, 0, 0, 0}));
    EXPECT_STREQ(reinterpret_cast<const char*>(second + 268), "請求書 2026年");
    EXPECT_EQ(second[469], 0);
    const std::uint8_t* first = block.data() + kCountSize;
    EXPECT_EQ((Bytes{first + 264, first + 268}), (Bytes{0, 0, 0, 0}));
    EXPECT_STREQ(reinterpret_cast<const char*>(first + 469), "tif");
}

TEST(ClipboardBlockTest, RoomLeftByReferencesThatDoNotFitStaysZero) {
    DocumentReference longFolder = kItem;
    longFolder.folder = "/" + std::string(262, 'f') + "/";  // 264 bytes: no room for the zero
    std::vector<std::size_t> leftOut;
    // Records are packed: with index 1 left out, `kItem` moves into the second slot and the third
    // stays zero. The size still follows the room, 4 + 3 * 480 = 1444, while the count says 2.
    const Bytes block = Encode({kStack, longFolder, kItem}, 3, leftOut);
    EXPECT_EQ(leftOut, (std::vector<std::size_t>{1}));
    ASSERT_EQ(block.size(), 1444u);
    EXPECT_EQ(CountOf(block), 2);
    // The parentheses matter: braces would make a vector of two elements instead of 480 zeros.
    EXPECT_EQ(Bytes(block.end() - kRecordSize, block.end()), Bytes(kRecordSize, 0));
    EXPECT_EQ(Decode(block), (std::vector<DocumentReference>{kStack, kItem}));
}

TEST(ClipboardBlockTest, EachTextMustFitItsFieldWithItsTerminator) {
    const auto with = [](std::string DocumentReference::*field, std::string text) {
        DocumentReference reference = kItem;
        reference.*field = std::move(text);
        return reference;
    };
    // Limits are in bytes, one below the field width to leave space for the zero: 263 of 264, 200
    // of 201, 10 of 11. The title with an inner zero is short enough but would read back as "a",
    // so it is refused.
    const struct {
        const char* name;
        DocumentReference reference;
        bool written;
    } cases[] = {
        {"folder of 263 bytes", with(&DocumentReference::folder, std::string(263, 'f')), true},
        {"folder of 264 bytes", with(&DocumentReference::folder, std::string(264, 'f')), false},
        {"title of 200 bytes", with(&DocumentReference::title, std::string(200, 't')), true},
        {"title of 201 bytes", with(&DocumentReference::title, std::string(201, 't')), false},
        {"extension of 10 bytes", with(&DocumentReference::extension, std::string(10, 'e')), true},
        {"extension of 11 bytes", with(&DocumentReference::extension, std::string(11, 'e')), false},
        {"a zero inside the title", with(&DocumentReference::title, std::string("a\0b", 3)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> leftOut;
        const Bytes block = Encode({c.reference}, 1, leftOut);
        EXPECT_EQ(leftOut.empty(), c.written);
        const std::vector<DocumentReference> read = Decode(block);
        EXPECT_EQ(read, c.written ? std::vector<DocumentReference>{c.reference}
                                  : std::vector<DocumentReference>{});
    }
}

TEST(ClipboardBlockTest, ReferencesBeyondTheRoomAreLeftOut) {
    std::vector<std::size_t> leftOut;
    const Bytes block = Encode({kStack, kItem, kOther}, 2, leftOut);
    EXPECT_EQ(block.size(), kCountSize + 2 * kRecordSize);
    EXPECT_EQ(leftOut, (std::vector<std::size_t>{2}));
    EXPECT_EQ(Decode(block), (std::vector<DocumentReference>{kStack, kItem}));
}

// Takes the block by value, so the caller's good block can be reused for the next case. The low
// byte goes first: 0x80000000 becomes 0, 0, 0, 0x80.
Bytes WithCount(Bytes block, std::uint32_t count) {
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<std::uint8_t>(count >> (8 * i));
    return block;
}

// Overwrites without growing the block, so `at` plus the patch length must stay within it.
Bytes Patched(Bytes block, std::size_t at, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), block.begin() + at);
    return block;
}

TEST(ClipboardBlockTest, TheDecoderReadsOnlyWholeWellFormedRecordsInsideTheBlock) {
    const Bytes two = EncodeAll({kStack, kItem}, 2);
    const std::size_t second = kCountSize + kRecordSize;
    // The count is only an upper limit: whole records present bound it too, and zero or a negative
    // count reads nothing. A malformed record is skipped without ending the read, so damage to the
    // first still yields `kItem`. Offset 14 is the folder's last slash, where 0xE9 starts a
    // three-byte character that the zero cuts off. The kind 0, 0, 0, 0x80 is negative with a zero
    // low byte, so all four bytes must be compared with zero.
    const struct {
        const char* name;
        Bytes block;
        std::vector<DocumentReference> read;
    } cases[] = {
        {"no bytes", {}, {}},
        {"three bytes", {1, 0, 0}, {}},
        {"a count alone", {0, 0, 0, 0}, {}},
        {"a count of zero before records", WithCount(two, 0), {}},
        {"a negative count", WithCount(two, 0xFFFFFFFF), {}},
        {"the lowest count", WithCount(two, 0x80000000), {}},
        {"a count beyond the block", WithCount(two, 0x7FFFFFFF), {kStack, kItem}},
        {"a count below the records", WithCount(two, 1), {kStack}},
        {"the last record cut short", Bytes(two.begin(), two.end() - 1), {kStack}},
        {"a count of one record short of its bytes",
         WithCount(Bytes(two.begin(), two.begin() + second - 1), 1),
         {}},
        {"a folder without terminator", Patched(two, kCountSize, Bytes(264, 'x')), {kItem}},
        {"a title without terminator", Patched(two, kCountSize + 268, Bytes(201, 'x')), {kItem}},
        {"an extension without terminator", Patched(two, second + 469, Bytes(11, 'x')), {kStack}},
        {"a title that is not UTF-8", Patched(two, second + 268, {0x8C, 0xA9, 0}), {kStack}},
        {"a folder with a cut character", Patched(two, kCountSize + 14, {0xE9, 0}), {kItem}},
        {"any nonzero kind is a stack",
         Patched(two, second + 264, {0, 0, 0, 0x80}),
         {kStack, {kItem.folder, true, kItem.title, kItem.extension}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.block), c.read);
    }
}

}  // namespace
