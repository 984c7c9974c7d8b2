// Pages scanned through the manager from SANE's test backend (a solid black
// picture), by strips and as native images, as the TWAIN library asks them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/global_block.h"
#include "platform/imaging/packed_dib.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/capability_containers.h"

namespace {

using twaindsm_test::SaneManager;

const std::string kSource = "Noname frontend-tester";

// What one transfer left behind, in a form shared by both ways of transfer. For a native image
// rows and bytesPerRow stay 0, since the size is then read from the DIB's own header.
struct Page {
    TW_IMAGEINFO info{};
    // Starts as a failure, so a page that was never transferred cannot pass for a finished one.
    TW_UINT16 result = TWRC_FAILURE;  // of the last transfer call
    size_t rows = 0;
    TW_UINT32 bytesPerRow = 0;
    std::vector<unsigned char> bytes;  // the strips' rows, or the native DIB
};

// 20 x 10 mm at 254 dpi: 200 x 100 pixels.
void SetSmallArea(SaneManager& manager, TW_UINT16 pixelType) {
    // An ASSERT in a helper leaves the helper, not the calling test, which then goes on with the
    // settings made so far.
    ASSERT_EQ(manager.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, pixelType), TWRC_SUCCESS);
    // The vertical resolution is not set here, yet the tests expect 100 rows for 10 mm, so it has
    // to follow the horizontal one.
    ASSERT_EQ(manager.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, 254), TWRC_SUCCESS);
    TW_IMAGELAYOUT layout{};
    // The frame is in inches: 20 / 25.4 is about 0.787, and times 254 dpi that is 200 pixels; 10
    // mm gives 100 rows in the same way.
    layout.Frame = {twainport::ToFix32(0), twainport::ToFix32(0), twainport::ToFix32(20 / 25.4),
                    twainport::ToFix32(10 / 25.4)};
    ASSERT_EQ(manager.Source(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
}

// The leading 0 asks for no user interface, so the source starts scanning by itself and no dialog
// has to be pressed.
TW_UINT16 Enable(SaneManager& manager) {
    TW_USERINTERFACE ui{0, 1, nullptr};
    return manager.Source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
}

// Gives the message the source has for the application, or 0 when the source does not claim the
// event. Asking takes the message away, so a test calls this once for each message it expects.
TW_UINT16 NextEvent(SaneManager& manager) {
    TW_EVENT event{};
    if (manager.Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) != TWRC_DSEVENT) return 0;
    return event.TWMessage;
}

// Reads a page strip by strip until the source reports its end. The caller must have received
// MSG_XFERREADY first, and still has to end the transfer afterwards, because this leaves the page
// pending.
Page MemoryPage(SaneManager& manager) {
    Page page;
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &page.info), TWRC_SUCCESS);
    TW_SETUPMEMXFER setup{};
    EXPECT_EQ(manager.Source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    // Sized by the source's own preference and reused for the strips, whose bytes are therefore
    // copied out before the next call.
    std::vector<unsigned char> buffer(setup.Preferred);
    do {
        TW_IMAGEMEMXFER strip{};
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
        page.result = manager.Source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        // On a failure the strip's fields hold nothing to collect. The result is kept in the page,
        // so the caller's check of it fails.
        if (page.result != TWRC_SUCCESS && page.result != TWRC_XFERDONE) break;
        // The strips must join without gap or overlap: a strip starts at the row where the ones
        // before it ended.
        EXPECT_EQ(+strip.YOffset, page.rows);  // a copy: the field is packed
        EXPECT_LE(+strip.BytesWritten, +setup.Preferred);
        page.bytesPerRow = strip.BytesPerRow;
        page.rows += strip.Rows;
        // The strip that comes with TWRC_XFERDONE carries rows too, so it is added before the loop
        // tests the result. BytesWritten is used because the last strip may not fill the buffer.
        page.bytes.insert(page.bytes.end(), buffer.begin(), buffer.begin() + strip.BytesWritten);
    } while (page.result == TWRC_SUCCESS);
    return page;
}

// Takes the whole page as one memory block. The block belongs to the application once it is handed
// over, so its bytes are copied and the block freed here. If no image comes, bytes stays empty and
// result tells why.
Page NativePage(SaneManager& manager) {
    Page page;
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &page.info), TWRC_SUCCESS);
    TW_HANDLE image = nullptr;
    page.result = manager.Source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image);
    if (image != nullptr) {
        const auto* data = static_cast<const unsigned char*>(GlobalBlockData(image));
        page.bytes.assign(data, data + GlobalBlockSize(image));
        GlobalBlockFree(image);
    }
    return page;
}

// Opens the source and scans one page of the type over the small area.
Page ScanPage(SaneManager& manager, TW_UINT16 pixelType, bool native) {
    // The order follows the TWAIN states: settings are taken while the source is open but not
    // enabled, and a page can be asked for after MSG_XFERREADY.
    manager.OpenManagerAndSource(kSource);
    SetSmallArea(manager, pixelType);
    EXPECT_EQ(Enable(manager), TWRC_SUCCESS);
    EXPECT_EQ(NextEvent(manager), MSG_XFERREADY);
    return native ? NativePage(manager) : MemoryPage(manager);
}

// Finishes the current page and returns how many are still to come. Zero ends the job; any other
// value means that another page can be transferred without enabling again.
TW_UINT16 EndTransfer(SaneManager& manager) {
    TW_PENDINGXFERS pending{};
    EXPECT_EQ(manager.Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    return pending.Count;
}

TEST(TransferTest, TenFeederPagesThenTheFeederIsEmpty) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    SetSmallArea(manager, TWPT_GRAY);
    ASSERT_EQ(manager.SetCapability(CAP_FEEDERENABLED, TWTY_BOOL, 1), TWRC_SUCCESS);
    ASSERT_EQ(Enable(manager), TWRC_SUCCESS);
    ASSERT_EQ(NextEvent(manager), MSG_XFERREADY);
    // Counted so that the loop ends after 20 pages even if the source never reports an empty
    // feeder, which turns an endless loop into a failed count.
    int pages = 0;
    TW_UINT16 pending = 0;
    do {
        // Later pages need no new event: one MSG_XFERREADY covers the whole stack, and the pending
        // count carries the loop from page to page.
        const Page page = MemoryPage(manager);
        ASSERT_EQ(page.result, TWRC_XFERDONE);
        EXPECT_EQ(static_cast<TW_INT32>(page.rows), page.info.ImageLength);
        ++pages;
        pending = EndTransfer(manager);
    } while (pending != 0 && pages < 20);
    EXPECT_EQ(pages, 10);
    TW_USERINTERFACE ui{};
    EXPECT_EQ(manager.Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
}

// One page an enabling: the eleventh finds the feeder empty and the source
// asks to be closed.
TEST(TransferTest, AnEmptyFeederAtEnablingAsksToClose) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    SetSmallArea(manager, TWPT_BW);
    ASSERT_EQ(manager.SetCapability(CAP_FEEDERENABLED, TWTY_BOOL, 1), TWRC_SUCCESS);
    // With a limit of one page the pending count is 0 after the first transfer although sheets
    // remain, so the next sheet takes a new enabling.
    ASSERT_EQ(manager.SetCapability(CAP_XFERCOUNT, TWTY_INT16, 1), TWRC_SUCCESS);
    TW_USERINTERFACE ui{};
    for (int sheet = 1; sheet <= 10; ++sheet) {
        SCOPED_TRACE(sheet);
        ASSERT_EQ(Enable(manager), TWRC_SUCCESS);
        ASSERT_EQ(NextEvent(manager), MSG_XFERREADY);
        // The feeder must keep its place through the disabling below, otherwise the eleventh round
        // would find paper again.
        ASSERT_EQ(NativePage(manager).result, TWRC_XFERDONE);
        EXPECT_EQ(EndTransfer(manager), 0);
        ASSERT_EQ(manager.Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    }
    // Enabling succeeds even with no paper. The empty feeder shows in the message that follows,
    // and that message is given once.
    ASSERT_EQ(Enable(manager), TWRC_SUCCESS);
    EXPECT_EQ(NextEvent(manager), MSG_CLOSEDSREQ);
    EXPECT_EQ(NextEvent(manager), 0);
}

TEST(TransferTest, PagesComeAtTheSetResolutionAndArea) {
    struct Case {
        const char* name;
        TW_UINT16 pixelType;
        int bits;
    };
    const std::vector<Case> cases = {
        {"black and white (grey at depth 1)", TWPT_BW, 1},
        {"grey", TWPT_GRAY, 8},
        {"colour", TWPT_RGB, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool native : {false, true}) {
            SCOPED_TRACE(native ? "native" : "memory");
            // A new manager for each way of transfer, so neither settings nor a pending page carry
            // over.
            SaneManager manager;
            const Page page = ScanPage(manager, c.pixelType, native);
            ASSERT_EQ(page.result, TWRC_XFERDONE);
            EXPECT_EQ(page.info.PixelType, c.pixelType);
            EXPECT_EQ(page.info.BitsPerPixel, c.bits);
            EXPECT_EQ(twainport::FromFix32(page.info.XResolution), 254);
            // A pixel of tolerance, because the size in millimetres goes through inches and fixed
            // point before it becomes pixels.
            EXPECT_NEAR(page.info.ImageWidth, 200, 1);
            EXPECT_NEAR(page.info.ImageLength, 100, 1);
            if (!native) {
                EXPECT_EQ(static_cast<TW_INT32>(page.rows), page.info.ImageLength);
                // Rows in strips are padded to whole bytes and no further: 200 pixels give 25
                // bytes at 1 bit, 200 at 8 bits and 600 at 24 bits.
                EXPECT_EQ(page.bytesPerRow, (page.info.ImageWidth * c.bits + 7) / 8);
                // Solid black: 1 bits in black and white, 0 bytes otherwise.
                EXPECT_EQ(page.bytes.front(), c.bits == 1 ? 0xFF : 0);
                continue;
            }
            // The native image describes itself, so its header is compared with the image info the
            // source gave beforehand.
            const auto layout = imaging::ParseDibLayout(page.bytes);
            ASSERT_TRUE(layout.has_value());
            EXPECT_EQ(layout->bitCount, c.bits);
            EXPECT_EQ(layout->width, page.info.ImageWidth);
            EXPECT_EQ(layout->height, page.info.ImageLength);
            EXPECT_FALSE(layout->topDown);
            EXPECT_EQ(layout->xDpi, 254);
            // The first byte of the pixel data. At 1 bit the leftmost pixel is its top bit, at 8
            // bits the byte is one pixel, and at 24 bits it is one colour component, 0 for black.
            const unsigned char first = page.bytes[layout->bitsOffset];
            if (c.bits == 24) {
                EXPECT_EQ(first, 0);
            } else {
                // The pixel's entry in the colour table is black.
                const unsigned char index = c.bits == 1 ? first >> 7 : first;
                // Entries of the colour table are four bytes long, so index 1 lies 4 bytes in. The
                // test follows the index instead of expecting a fixed one, as either end of the
                // table may hold black.
                EXPECT_EQ(page.bytes[layout->paletteOffset + 4 * index], 0);
            }
        }
    }
}

TEST(TransferTest, BackendQuirksStillGiveWholePages) {
    struct Case {
        const char* name;
        std::string conf;
        TW_UINT16 pixelType;
        bool unknownLength;
    };
    // The second string of a case is the test backend's configuration. A read limit of one byte
    // takes 25 reads for a row of 200 pixels at 1 bit, so rows have to be put together across
    // reads.
    const std::vector<Case> cases = {
        {"a hand scanner's unknown length", "hand-scanner true\n", TWPT_GRAY, true},
        {"reads of one byte", "read-limit true\nread-limit-size 1\n", TWPT_BW, false},
        {"three passes", "three-pass true\n", TWPT_RGB, false},
        {"lines longer than their pixels", "ppl-loss 3\n", TWPT_GRAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool native : {false, true}) {
            SCOPED_TRACE(native ? "native" : "memory");
            SaneManager manager(c.conf);
            const Page page = ScanPage(manager, c.pixelType, native);
            ASSERT_EQ(page.result, TWRC_XFERDONE);
            // The info gives -1 where the length is not known before the scan, and must not do so
            // in the other cases.
            EXPECT_EQ(page.info.ImageLength == -1, c.unknownLength);
            // The real number of rows comes from what was delivered. A native image needs a true
            // height in its header even where the info could only say -1.
            const int rows =
                native ? imaging::ParseDibLayout(page.bytes)->height : static_cast<int>(page.rows);
            EXPECT_GT(rows, 0);
            if (!c.unknownLength) {
                EXPECT_EQ(rows, page.info.ImageLength);
            }
        }
    }
}

TEST(TransferTest, TransferTripletsWaitForTheirTurn) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    // A page small enough for the test backend's reader to hand over whole
    // before the reset cancels it: cancelling a reader still blocked on a
    // full pipe can hang the backend.
    SetSmallArea(manager, TWPT_GRAY);
    TW_IMAGEINFO info{};
    // The same question is put in four states: open, enabled, page ready, and after the reset. It
    // is answered in the third alone.
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
    EXPECT_EQ(manager.Condition(), TWCC_SEQERROR);
    ASSERT_EQ(Enable(manager), TWRC_SUCCESS);
    // Enabled, the source takes no new settings until it is disabled.
    EXPECT_EQ(manager.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWRC_FAILURE);
    EXPECT_EQ(manager.Condition(), TWCC_SEQERROR);
    // Enabling is not enough. The page becomes available once the application has received
    // MSG_XFERREADY.
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
    ASSERT_EQ(NextEvent(manager), MSG_XFERREADY);
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    TW_PENDINGXFERS pending{};
    // Drops the waiting page without transferring a byte of it, after which the image info is out
    // of turn again.
    EXPECT_EQ(manager.Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(pending.Count, 0);
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
}

// The rows strips took are gone from the manager, so a native image of the
// rest would be short of them: it is refused.
TEST(TransferTest, APageBegunByStripsIsNotTakenAsANativeImage) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    SetSmallArea(manager, TWPT_GRAY);
    ASSERT_EQ(Enable(manager), TWRC_SUCCESS);
    ASSERT_EQ(NextEvent(manager), MSG_XFERREADY);
    // Room for 10 of the page's 100 rows at one byte a pixel. The first strip therefore cannot
    // finish the page and answers TWRC_SUCCESS, not TWRC_XFERDONE.
    std::vector<unsigned char> buffer(200 * 10);
    TW_IMAGEMEMXFER strip{};
    strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, static_cast<TW_UINT32>(buffer.size()),
                    buffer.data()};
    ASSERT_EQ(manager.Source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip), TWRC_SUCCESS);
    TW_HANDLE image = nullptr;
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image), TWRC_FAILURE);
    EXPECT_EQ(manager.Condition(), TWCC_SEQERROR);
    // A refused transfer leaves the handle as it was, so there is no block to free.
    EXPECT_EQ(image, nullptr);
}

}  // namespace
