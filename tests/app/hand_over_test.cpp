/*
 * Checks how a request to another process is turned into bytes, read back and judged before it is
 * queued. Encoding yields one framed message; decoding answers NeedMore, Done or Bad, and fills
 * the request when done. A separate check then judges the text against its kind, because bytes can
 * decode properly and still carry a text that kind's sender would not produce. A receiver
 * therefore needs both steps, in that order.
 */
#include "app/core/hand_over.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOverTest, RequestsTravelWholeAndArriveInPieces) {
    const HandOverRequest requests[] = {
        {RequestKind::None, ""},
        {RequestKind::HotScan, ""},
        {RequestKind::Migration, "/FB2.Import \"/home/u/list.txt\""},
        {RequestKind::ImportDescription, "/Import \"desc.ini\""},
        {RequestKind::CommandLineImport, "\"/a b/請求書.pdf\" \"/c.tif\""},
    };
    for (const HandOverRequest& sent : requests) {
        const std::string bytes = EncodeHandOver(sent);
        HandOverRequest received;
        // Every proper prefix is tried, the empty one included: a short read must ask for more and
        // not be taken for junk.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            ASSERT_EQ(DecodeHandOver(std::string_view(bytes).substr(0, cut), received),
                      DecodeResult::NeedMore)
                << cut;
        }
        ASSERT_EQ(DecodeHandOver(bytes, received), DecodeResult::Done);
        EXPECT_EQ(received, sent);
        EXPECT_TRUE(IsWellFormedRequest(received));
    }
}

// Builds a message by hand, without the encoder, so that bad payloads can sit in a correct frame.
// The length counts the payload alone, highest byte first: 28 bytes give 00 00 00 1C.
std::string Frame(std::string_view payload) {
    std::string bytes = "MBHO";
    bytes += '\1';
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + std::string(payload);
}

TEST(HandOverTest, JunkFromAnotherProcessIsNeverARequest) {
    using namespace std::string_literals;
    // The s suffix keeps zero bytes inside a literal, where a plain one would end at the first.
    // The "too long" case has only its header, yet must be Bad at once; NeedMore would leave the
    // receiver waiting for 0x7FFFFFFF bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "hello\n"},
        {"wrong version", "MBHO\x02"s},
        {"too long", "MBHO\x01\x7F\xFF\xFF\xFF"s},
        {"unknown kind", Frame("MORTSOMETHINGELSE\0x"s)},
        {"no separator", Frame("MORTCOMMANDLINEIMPORTMESSAGE")},
        {"a second separator", Frame("MORTCOMMANDLINEIMPORTMESSAGE\0\"/a\"\0"s)},
        {"bytes after the request", Frame("\0"s) + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandOverRequest request;
        EXPECT_EQ(DecodeHandOver(c.bytes, request), DecodeResult::Bad);
    }
}

TEST(HandOverTest, OnlyTheFormEachKindsSenderMakesIsQueued) {
    // A migration takes one absolute path, a description a bare name with no folder part, and an
    // import at least one path, all absolute. Quotes are optional, as "/b" in the last case shows.
    const struct {
        const char* name;
        HandOverRequest request;
        bool wellFormed;
    } cases[] = {
        {"raise with text", {RequestKind::None, "x"}, false},
        {"scan with text", {RequestKind::HotScan, "\"/a\""}, false},
        {"migration without list", {RequestKind::Migration, "/FB2.Import"}, false},
        {"migration with a relative list",
         {RequestKind::Migration, "/FB2.Import \"l.txt\""},
         false},
        {"migration with extra items",
         {RequestKind::Migration, "/FB2.Import \"/l\" \"/m\""},
         false},
        {"description with a path", {RequestKind::ImportDescription, "/Import \"../x\""}, false},
        {"description with dot-dot", {RequestKind::ImportDescription, "/Import \"..\""}, false},
        {"description under another switch",
         {RequestKind::ImportDescription, "/Scan \"x\""},
         false},
        {"files with a relative path", {RequestKind::CommandLineImport, "\"/a\" \"b\""}, false},
        {"files with broken quoting", {RequestKind::CommandLineImport, "\"/a"}, false},
        {"no files", {RequestKind::CommandLineImport, "  "}, false},
        {"files that are not UTF-8", {RequestKind::CommandLineImport, "\"/\xff\""}, false},
        {"the root alone", {RequestKind::CommandLineImport, "\"/\""}, false},
        {"files", {RequestKind::CommandLineImport, "\"/a\" /b"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWellFormedRequest(c.request), c.wellFormed);
    }
}

}  // namespace
