/*
 * Drives page reads through ReadTwain against a scripted source manager and compares the result,
 * the prompts, the manager's state and its logged calls with what is expected. A test first
 * scripts the fake with sources, image information, strips, events and queued answers, then opens
 * a source and reads. Tests that loop over cases reset the fake and build a new connection for
 * each case, then close it, so that one case does not lean on another. The block a read hands over
 * lies in the fixture, which also closes and frees what is left at the end.
 */
#include "twainport/twain_read.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "tests/twainport/connection_fixture.h"
#include "twainport/image_layout.h"
#include "twainport/twain_session.h"

namespace {

using twainport::ReadResult;
using twainport_testing::ConnectionTest;

using Bytes = std::vector<std::uint8_t>;

// The timers that the waiting tests rely on need an application object. It is created once and
// left alive for the rest of the process; the arguments are static because QCoreApplication keeps
// referring to them for its whole life.
void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "twainport_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

// The whole part is a signed 16-bit number, so values must stay within -32768 to 32767; the
// fraction is zero.
TW_FIX32 Fix(int whole) {
    return TW_FIX32{static_cast<TW_INT16>(whole), 0};
}

// Describes an uncompressed image with the same resolution on both axes; fields not set here stay
// zero. The resolution has no unit of its own: a test gives that through ICAP_UNITS.
TW_IMAGEINFO Info(int width, int length, int bits, TW_INT16 pixelType, int resolution = 300) {
    TW_IMAGEINFO info{};
    info.XResolution = Fix(resolution);
    info.YResolution = Fix(resolution);
    info.ImageWidth = width;
    info.ImageLength = length;
    info.BitsPerPixel = static_cast<TW_INT16>(bits);
    info.PixelType = pixelType;
    info.Compression = TWCP_NONE;
    return info;
}

// Follows the 40-byte header of a Windows DIB field by field. The members leave no padding between
// them, which lets the tests copy it to and from a block with memcpy.
struct Header {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bits;
    std::uint32_t compression;
    std::uint32_t sizeImage;
    std::int32_t xPixelsPerMetre;
    std::int32_t yPixelsPerMetre;
    std::uint32_t colours;
    std::uint32_t important;
};

// A block smaller than the header gives an all-zero header, so a comparison fails instead of
// reading past the block.
Header HeaderOf(void* dib) {
    Header header{};
    if (GlobalBlockSize(dib) >= sizeof header)
        std::memcpy(&header, GlobalBlockData(dib), sizeof header);
    return header;
}

// The DIB's rows as they lie in memory, each one stride long.
std::vector<Bytes> RowsOf(void* dib) {
    const Header header = HeaderOf(dib);
    // Rounds a row's bits up to whole 32-bit words. One pixel of 1 bit gives (1 + 31) / 32 * 4 = 4
    // bytes, and four pixels of 8 bits give (32 + 31) / 32 * 4 = 4 as well.
    const size_t stride = (header.bits * static_cast<size_t>(header.width) + 31) / 32 * 4;
    // The pixels follow the 40 header bytes and 4 bytes per colour. This needs the real count in
    // the header: with a count of 0 standing for a full palette, the palette itself would be taken
    // for rows.
    const auto* rows =
        static_cast<const std::uint8_t*>(GlobalBlockData(dib)) + 40 + 4 * header.colours;
    std::vector<Bytes> result;
    // A zero or negative height yields no rows.
    for (int i = 0; i < header.height; ++i)
        result.emplace_back(rows + i * stride, rows + (i + 1) * stride);
    return result;
}

// Starts with one source, "Flatbed", in the fake manager. A test that calls FakeDsmReset has to
// add its sources again before opening one.
class TwainReadTest : public ConnectionTest {
protected:
    TwainReadTest() {
        EnsureCoreApplication();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
    }

    // A failed assertion in here leaves just this helper; the calling test runs on, and its own
    // checks then fail too.
    void Open(const char* source = "Flatbed") {
        ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), source), 1);
    }

    // Passes the address of dib_, so the block found there goes into the read and the page comes
    // out in the same place. Successive reads of one test therefore share it.
    ReadResult Read(unsigned flags) {
        return twainport::ReadTwain(*connection_, nullptr, &dib_, flags, progress_);
    }

    static void Strip(TW_UINT32 bytesPerRow, TW_UINT32 rows, const Bytes& bytes,
                      TW_UINT32 bytesWritten = 0) {
        FakeDsmAddStrip(bytesPerRow, rows, bytes.data(), static_cast<TW_UINT32>(bytes.size()),
                        bytesWritten);
    }

    // Runs before the base class is destroyed, while connection_ still exists, and also after a
    // test that stopped at a failed assertion, so the source is closed then too.
    ~TwainReadTest() override {
        twainport::CloseTwain(*connection_);
        GlobalBlockFree(dib_);
    }

    // Owned by the fixture between reads. A test that loops over successful reads must free it and
    // set it back to null itself.
    void* dib_ = nullptr;
    twainport::NoTransferProgress progress_;
};

// With this flag the transfer count is expected to be 1, without it -1 for all pages. It also
// leaves the source's interface hidden unless a flag or the state asks for it.
constexpr unsigned kOnePage = 0x100;

// Each read ends with a close request right after enabling, so no page is needed and the set-up
// calls can be checked alone: first the transfer count, then, in some cases, the indicators, then
// the enabling.
TEST_F(TwainReadTest, TheFlagsSetTheCountTheIndicatorsAndTheUserInterface) {
    struct Case {
        const char* name;
        unsigned flags;
        std::uint32_t flags0;
        std::uint32_t flags4;
        bool indicatorsReadFails;
        TW_UINT32 count;
        int showUi;
        int indicatorsSet;  // the value CAP_INDICATORS is set to, -1: not set
        bool indicatorsOn;
    };
    // Bit 0x80 of flags4 means that the indicators are not sent to the source; the expected value
    // then comes from bit 0x40 of flags0. Without 0x80, bit 0x40 or the native flag 0x004 asks for
    // indicators, so CAP_INDICATORS is set to 1. Showing the interface, by flag 0x001 or by bit
    // 0x80 of flags0, skips the set altogether.
    const Case cases[] = {
        {"no flags: all pages with the source's interface", 0, 0, 0, false, 0xFFFFFFFF, 1, -1,
         true},
        {"one page without interface", kOnePage, 0, 0, false, 1, 0, 0, false},
        {"native asks for indicators", kOnePage | 0x004, 0, 0, false, 1, 0, 1, true},
        {"an unreadable indicator is off", kOnePage | 0x004, 0, 0, true, 1, 0, 1, false},
        {"the interface flag", kOnePage | 0x001, 0, 0, false, 1, 1, -1, true},
        {"a state that always shows the interface", kOnePage, 0x80, 0, false, 1, 1, -1, true},
        {"a state that requests indicators", kOnePage, 0x40, 0, false, 1, 0, 1, true},
        {"indicators from the state unasked", kOnePage, 0x40, 0x80, false, 1, 0, -1, true},
        {"no indicators from the state unasked", kOnePage, 0, 0x80, false, 1, 0, -1, false},
        {"indicators on with the parent enabled", kOnePage, 0x200, 0, false, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmSetEnableEvent(MSG_CLOSEDSREQ);
        // Setting the capability does not settle the outcome: in this case it is still set to 1,
        // yet indicatorsOn must end false because it cannot be read back.
        if (c.indicatorsReadFails) FakeDsmCapFail(CAP_INDICATORS, MSG_GET);
        twainport::CurrentTestState().flags0 = c.flags0;
        twainport::CurrentTestState().flags4 = c.flags4;
        connection_ = std::make_unique<twainport::TwainConnection>();
        Open();
        // Starting with the parent disabled makes the later check telling: with 0x200 in flags0
        // the read must have enabled it, and in the other cases it must still be disabled.
        windows_.disabled.insert(parent());
        EXPECT_EQ(Read(c.flags), ReadResult::CloseRequested);
        EXPECT_EQ(connection_->indicatorsOn, c.indicatorsOn);
        const auto sets = CallsOf(DAT_CAPABILITY, MSG_SET);
        ASSERT_GE(sets.size(), 1u);
        EXPECT_EQ(sets[0].cap, CAP_XFERCOUNT);
        EXPECT_EQ(sets[0].itemType, TWTY_INT16);
        // The count is a signed 16-bit item held in 32 bits, so -1 for all pages appears
        // sign-extended as 0xFFFFFFFF, not as 0xFFFF.
        EXPECT_EQ(sets[0].item, c.count);
        if (c.indicatorsSet < 0) {
            EXPECT_EQ(sets.size(), 1u);
        } else {
            ASSERT_EQ(sets.size(), 2u);
            EXPECT_EQ(sets[1].cap, CAP_INDICATORS);
            EXPECT_EQ(sets[1].itemType, TWTY_BOOL);
            EXPECT_EQ(sets[1].item, static_cast<TW_UINT32>(c.indicatorsSet));
        }
        const auto enables = CallsOf(DAT_USERINTERFACE, MSG_ENABLEDS);
        ASSERT_EQ(enables.size(), 1u);
        EXPECT_EQ(enables[0].detail[0], c.showUi);
        EXPECT_EQ(enables[0].detail[1], 1);
        EXPECT_EQ(windows_.disabled.contains(parent()), c.flags0 != 0x200);
        EXPECT_EQ(FakeDsmState(), 4) << "a close request disables the source";
        ExpectFlagsInStepWithTheManager();
        twainport::CloseTwain(*connection_);
    }
}

// Only MorePages leaves the source in state 6, with its next page waiting; the other outcomes go
// back to state 4, open but not enabled.
TEST_F(TwainReadTest, EachOutcomeHasItsResult) {
    struct Case {
        const char* name;
        const char* source;
        TW_UINT16 pages;
        TW_UINT16 event;
        TW_UINT16 transferAnswer;  // what IMAGEMEMXFER answers first (0: the strips)
        bool enableFails;
        ReadResult expected;
        int state;
        const char* message;
    };
    // The same TWRC_CANCEL gives Cancelled for "Flatbed" and CancelledBeforeData for "EPSON
    // GT-9800": the source's name alone makes the difference.
    const Case cases[] = {
        {"the last page", "Flatbed", 1, MSG_XFERREADY, 0, false, ReadResult::LastPage, 4, nullptr},
        {"more pages", "Flatbed", 2, MSG_XFERREADY, 0, false, ReadResult::MorePages, 6, nullptr},
        {"cancelled", "Flatbed", 1, MSG_XFERREADY, TWRC_CANCEL, false, ReadResult::Cancelled, 4,
         nullptr},
        {"cancelled before data", "EPSON GT-9800", 1, MSG_XFERREADY, TWRC_CANCEL, false,
         ReadResult::CancelledBeforeData, 4, nullptr},
        {"a close request", "Flatbed", 1, MSG_CLOSEDSREQ, 0, false, ReadResult::CloseRequested, 4,
         nullptr},
        {"a failed transfer", "Flatbed", 1, MSG_XFERREADY, TWRC_FAILURE, false, ReadResult::Failed,
         4, "ｽｷｬﾝ中にｴﾗｰが発生しました"},
        {"an odd answer", "Flatbed", 1, MSG_XFERREADY, TWRC_CHECKSTATUS, false, ReadResult::Failed,
         4, "ｽｷｬﾝ中に原因不明のｴﾗｰが発生しました"},
        {"a source that does not enable", "Flatbed", 1, MSG_XFERREADY, 0, true, ReadResult::Failed,
         4, "ｽｷｬﾅが正しく接続されていません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        prompts_.prompter.shown.clear();
        FakeDsmAddSource(c.source, "Maker", "Family");
        FakeDsmSetPages(c.pages);
        FakeDsmSetEnableEvent(c.event);
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        // Four 8-bit pixels fill a row of 4 bytes, so the single strip of 2 rows and 8 bytes below
        // carries the whole page.
        const TW_IMAGEINFO info = Info(4, 2, 8, TWPT_GRAY);
        FakeDsmSetImageInfo(&info);
        Strip(4, 2, Bytes(8, 1));
        // The queued answer comes before the strip is delivered, so the transfer ends without
        // data. With 0 nothing is queued and the strip goes through.
        if (c.transferAnswer != 0) {
            FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, c.transferAnswer);
        }
        if (c.enableFails) {
            FakeDsmQueueReturn(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_FAILURE);
        }
        connection_ = std::make_unique<twainport::TwainConnection>();
        Open(c.source);
        EXPECT_EQ(Read(kOnePage), c.expected);
        EXPECT_EQ(FakeDsmState(), c.state);
        ExpectFlagsInStepWithTheManager();
        EXPECT_EQ(prompts_.prompter.texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        const bool page = c.expected == ReadResult::LastPage || c.expected == ReadResult::MorePages;
        EXPECT_EQ(dib_ != nullptr, page) << "a block allocated for a failed page is freed";
        twainport::CloseTwain(*connection_);
        // Without this a page from one case would still be in dib_ when the next case expects
        // none, and the check for null would fail.
        GlobalBlockFree(dib_);
        dib_ = nullptr;
    }
}

// The first read has a place for the block but no open source; the second has an open source but a
// null address for the block. Neither gets as far as enabling. A null dib_ behind a valid address
// is fine, as the other tests show.
TEST_F(TwainReadTest, ReadingIsRefusedWithoutABlockOrAnOpenSource) {
    EXPECT_EQ(Read(kOnePage), ReadResult::Failed);
    Open();
    EXPECT_EQ(twainport::ReadTwain(*connection_, nullptr, nullptr, kOnePage, progress_),
              ReadResult::Failed);
    EXPECT_TRUE(CallsOf(DAT_USERINTERFACE, MSG_ENABLEDS).empty());
}

// With the source's own interface the source stays enabled after a page;
// the next read waits for its next page.
TEST_F(TwainReadTest, TheSourcesInterfaceStaysEnabledBetweenPages) {
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    const TW_IMAGEINFO info = Info(4, 1, 8, TWPT_GRAY);
    FakeDsmSetImageInfo(&info);
    Strip(4, 1, Bytes(4, 7));
    Open();
    // The result is LastPage although the source stays enabled in state 5: the result speaks of
    // the pending pages, not of whether the user may scan another from the interface.
    EXPECT_EQ(Read(0x001), ReadResult::LastPage);
    EXPECT_EQ(FakeDsmState(), 5);
    // The first read got its event from enabling. A source that is still enabled is not enabled
    // again, so the later reads need their event queued by hand.
    FakeDsmQueueEvent(MSG_XFERREADY);
    EXPECT_EQ(Read(0x001), ReadResult::LastPage);
    EXPECT_TRUE(windows_.disabled.contains(parent())) << "the parent waits while the source shows";
    FakeDsmQueueEvent(MSG_CLOSEDSREQ);
    EXPECT_EQ(Read(0x001), ReadResult::CloseRequested);
    EXPECT_EQ(FakeDsmState(), 4);
}

TEST_F(TwainReadTest, TheWaitAsksTheSourceOnEveryTurnUntilItsEventComes) {
    // Enabling brings no event here, so the read has to wait.
    FakeDsmSetEnableEvent(0);
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    const TW_IMAGEINFO info = Info(4, 1, 8, TWPT_GRAY);
    FakeDsmSetImageInfo(&info);
    Strip(4, 1, Bytes(4, 7));
    Open();
    // The timer fires while Read is still running, so the wait has to let Qt handle its events;
    // otherwise the transfer would never be announced and the read would not return.
    QTimer::singleShot(30, [] { FakeDsmQueueEvent(MSG_XFERREADY); });
    EXPECT_EQ(Read(kOnePage), ReadResult::LastPage);
    // At least one turn finds nothing before the timer fires, and a later one brings
    // MSG_XFERREADY.
    EXPECT_GE(CallsOf(DAT_EVENT, MSG_PROCESSEVENT).size(), 2u);
}

TEST_F(TwainReadTest, QuittingDuringTheWaitDisablesTheSourceAndAnswersFailure) {
    FakeDsmSetEnableEvent(0);
    Open();
    // Starts with a value the test does not expect, so a read that did not run cannot pass for one
    // that failed.
    ReadResult result = ReadResult::LastPage;
    // The read has to run inside exec() for quit() to reach it during its wait. The exit after it
    // ends exec() even when the read returns before the quit.
    QTimer::singleShot(0, [&] {
        result = Read(kOnePage);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(30, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_EQ(result, ReadResult::Failed);
    EXPECT_EQ(FakeDsmState(), 4);
    ExpectFlagsInStepWithTheManager();
}

// The refusal comes after the image information is known but before the image is fetched: the
// pending transfers are reset once, DAT_IMAGENATIVEXFER is not called, and the source ends
// disabled.
TEST_F(TwainReadTest, ANativeImageOfARefusedKindIsRefusedWithWhatToSet) {
    struct Case {
        const char* name;
        TW_UINT16 compression;
        int bits;
        // Bit 1 refuses black and white, 2 grey, 4 8-bit colour and 8 24-bit colour. The value 6
        // is 2 + 4, so its text offers just black and white and full colour.
        std::uint32_t refused;
        TW_UINT32 pixelType;
        const char* text;
    };
    // Compression and a depth such as 7 are refused even with no bit set. Their texts list the
    // accepted kinds, and the one for compression also asks for uncompressed data.
    const Case cases[] = {
        {"compressed", 1, 8, 0, TWPT_GRAY,
         "非圧縮／白黒２値/ｸﾞﾚｰｽｹｰﾙ(8bit)/ｶﾗｰ(8bit,24bit)に設定してください"},
        {"black and white refused", TWCP_NONE, 1, 1, TWPT_BW,
         "ｸﾞﾚｰｽｹｰﾙ／256色ｶﾗｰ／ﾌﾙｶﾗｰ(24bit)に設定してください"},
        {"both 8-bit types refused", TWCP_NONE, 8, 6, TWPT_RGB,
         "白黒２値／ﾌﾙｶﾗｰ(24bit)に設定してください"},
        {"grey refused", TWCP_NONE, 8, 2, TWPT_GRAY,
         "白黒２値／256色ｶﾗｰ／ﾌﾙｶﾗｰ(24bit)に設定してください"},
        {"colour refused", TWCP_NONE, 24, 8, TWPT_RGB,
         "白黒２値／ｸﾞﾚｰｽｹｰﾙ／256色ｶﾗｰに設定してください"},
        {"an odd depth", TWCP_NONE, 7, 0, TWPT_GRAY,
         "白黒２値/ｸﾞﾚｰｽｹｰﾙ(8bit)/ｶﾗｰ(8bit,24bit)に設定してください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        prompts_.prompter.shown.clear();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmCapOneValue(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType);
        // The image information says grey in all cases; the type a case is about is given by
        // ICAP_PIXELTYPE above.
        TW_IMAGEINFO info = Info(4, 2, c.bits, TWPT_GRAY);
        info.Compression = c.compression;
        FakeDsmSetImageInfo(&info);
        connection_ = std::make_unique<twainport::TwainConnection>();
        connection_->refusedTypes = c.refused;
        Open();
        EXPECT_EQ(Read(kOnePage | 0x004), ReadResult::Failed);
        EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(CallsOf(DAT_PENDINGXFERS, MSG_RESET).size(), 1u);
        EXPECT_TRUE(CallsOf(DAT_IMAGENATIVEXFER, MSG_GET).empty());
        EXPECT_EQ(FakeDsmState(), 4);
        ExpectFlagsInStepWithTheManager();
        twainport::CloseTwain(*connection_);
    }
}

// The source's DIB is handed over with the resolution of the image
// information and, when asked, its rows top-down with a full colour count.
TEST_F(TwainReadTest, ANativeImageGetsTheResolutionAndTheRowOrderAskedFor) {
    // 40 header bytes, two palette entries of 4 bytes and two rows of 4 bytes make 56 bytes. The
    // rows therefore begin at 48 and 52, and a positive height means the bottom row lies first.
    Bytes dib(40 + 2 * 4 + 2 * 4, 0);
    // The colour count is 0, which for a 1-bit DIB stands for the full palette of 2.
    const Header header{40, 1, 2, 1, 1, 0, 8, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof header);
    dib[48] = 0x80;  // bottom row
    dib[52] = 0x40;  // top row
    FakeDsmSetNativeImage(dib.data(), dib.size());
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS);
    const TW_IMAGEINFO info = Info(1, 2, 1, TWPT_BW, 118);
    FakeDsmSetImageInfo(&info);
    Open();
    // The read is given a block that already exists but is too small even for a header, so it must
    // not rely on the size it finds.
    dib_ = GlobalBlockAlloc(3);
    // 0x004 asks for the native transfer and 0x080 for the rows from the top down.
    EXPECT_EQ(Read(kOnePage | 0x004 | 0x080), ReadResult::LastPage);
    const Header read = HeaderOf(dib_);
    // 118 pixels per centimetre times 100 are 11800 per metre; the source's own header held 0.
    EXPECT_EQ(read.xPixelsPerMetre, 11800);
    EXPECT_EQ(read.colours, 2u);
    EXPECT_EQ(RowsOf(dib_), (std::vector<Bytes>{{0x40, 0, 0, 0}, {0x80, 0, 0, 0}}));
    EXPECT_EQ(FakeDsmState(), 4);
}

// Every way a transfer can fail ends the pending transfer, disables the
// source and says why, in both transfers.
TEST_F(TwainReadTest, AFailedTransferEndsThePendingTransferWithItsMessage) {
    struct Case {
        const char* name;
        unsigned flags;
        TW_UINT16 dat;
        TW_UINT16 msg;
        TW_UINT16 answer;
        ReadResult expected;
        const char* message;
    };
    const TW_UINT16 memory = DAT_IMAGEMEMXFER;
    const TW_UINT16 native = DAT_IMAGENATIVEXFER;
    // 0x104 reads natively and 0x100 through memory. TWRC_SUCCESS counts as an odd answer because
    // a finished native transfer reports TWRC_XFERDONE. Where MSG_ENDXFER is refused the image has
    // already arrived, yet the read fails and hands no block over.
    const Case cases[] = {
        {"native cancelled", 0x104, native, MSG_GET, TWRC_CANCEL, ReadResult::Cancelled, nullptr},
        {"native failed", 0x104, native, MSG_GET, TWRC_FAILURE, ReadResult::Failed,
         "ｽｷｬﾝ中にｴﾗｰが発生しました"},
        {"native odd answer", 0x104, native, MSG_GET, TWRC_SUCCESS, ReadResult::Failed,
         "ｽｷｬﾝ中に原因不明のｴﾗｰが発生しました"},
        {"native end refused", 0x104, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_FAILURE,
         ReadResult::Failed, "ｽｷｬﾝ中にｴﾗｰが発生しました、ｽｷｬﾝできませんでした"},
        {"native without image information", 0x104, DAT_IMAGEINFO, MSG_GET, TWRC_FAILURE,
         ReadResult::Failed, "ｽｷｬﾝからｲﾒｰｼﾞ情報が取得できません"},
        {"memory without image information", 0x100, DAT_IMAGEINFO, MSG_GET, TWRC_FAILURE,
         ReadResult::Failed, "ｽｷｬﾝからｲﾒｰｼﾞ情報が取得できません"},
        {"memory end refused", 0x100, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_FAILURE,
         ReadResult::Failed, "ｽｷｬﾝ中にｴﾗｰが発生しました、ｽｷｬﾝできませんでした"},
        {"memory failed", 0x100, memory, MSG_GET, TWRC_FAILURE, ReadResult::Failed,
         "ｽｷｬﾝ中にｴﾗｰが発生しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        prompts_.prompter.shown.clear();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        const TW_IMAGEINFO info = Info(4, 1, 8, TWPT_GRAY);
        FakeDsmSetImageInfo(&info);
        Strip(4, 1, Bytes(4, 1));
        // An 8-bit DIB with its full palette: 40 bytes of header, 256 * 4 = 1024 of colours and
        // one row of 4. Both this image and the strip are supplied, so a case can use either
        // transfer.
        Bytes dib(40 + 1024 + 4, 0);
        const Header header{40, 4, 1, 1, 8, 0, 4, 0, 0, 0, 0};
        std::memcpy(dib.data(), &header, sizeof header);
        FakeDsmSetNativeImage(dib.data(), dib.size());
        // A queued answer is matched by its data group too. Of the calls made to fail here,
        // DAT_PENDINGXFERS belongs to the control group and the others to the image group.
        const TW_UINT32 dg = c.dat == DAT_PENDINGXFERS ? DG_CONTROL : DG_IMAGE;
        FakeDsmQueueReturn(dg, c.dat, c.msg, c.answer);
        connection_ = std::make_unique<twainport::TwainConnection>();
        Open();
        EXPECT_EQ(Read(c.flags), c.expected);
        EXPECT_EQ(prompts_.prompter.texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(dib_, nullptr);
        EXPECT_EQ(FakeDsmState(), 4);
        ExpectFlagsInStepWithTheManager();
        twainport::CloseTwain(*connection_);
    }
}

TEST_F(TwainReadTest, ASourceMarkedForItIsOpenedAgainBeforeEnabling) {
    FakeDsmSetEnableEvent(MSG_CLOSEDSREQ);
    twainport::CurrentTestState().flags4 = 0x800000;
    Open();
    EXPECT_EQ(Read(kOnePage), ReadResult::CloseRequested);
    // Keeps the identity and interface calls and drops the rest, such as the capability calls.
    // Opening gives GETFIRST and OPENDS; the read closes the source, finds and opens it again,
    // enables it, and disables it on the close request.
    std::vector<TW_UINT16> sequence;
    for (const FakeDsmCall& call : Calls()) {
        if (call.dat == DAT_IDENTITY || call.dat == DAT_USERINTERFACE) sequence.push_back(call.msg);
    }
    EXPECT_EQ(sequence, (std::vector<TW_UINT16>{MSG_GETFIRST, MSG_OPENDS, MSG_CLOSEDS, MSG_GETFIRST,
                                                MSG_OPENDS, MSG_ENABLEDS, MSG_DISABLEDS}));
    EXPECT_EQ(connection_->sourceName(), "Flatbed");
}

TEST_F(TwainReadTest, SourcesThatLoseTheFrameGetItAgainOnceThePageIsReady) {
    struct Case {
        const char* source;
        size_t layoutsSent;
    };
    // One layout is the one sent by SetTwainLayout in state 4; two mean that the read sent it
    // again in state 5, while the source was enabled. The name has to match: "EPSON GT-7000" does
    // not get the second one.
    const Case cases[] = {
        {"EPSON GT-9600", 2}, {"EPSON TWAIN Pro", 2}, {"EPSON GT-7000", 1}, {"Flatbed", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FakeDsmReset();
        FakeDsmAddSource(c.source, "Maker", "Family");
        FakeDsmSetEnableEvent(MSG_CLOSEDSREQ);
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        // This state outlives a case, so it is cleared before the source's name is entered;
        // opening alone is not relied on for that.
        twainport::CurrentTestState() = {};
        twainport::SetSourceName(twainport::CurrentTestState(), c.source);
        connection_ = std::make_unique<twainport::TwainConnection>();
        Open(c.source);
        ASSERT_EQ(twainport::SetTwainLayout(*connection_, {0, 0, 2540, 1270}), 1);
        // The frame is sent again after the wait even though the event here is a close request and
        // no page follows.
        EXPECT_EQ(Read(kOnePage), ReadResult::CloseRequested);
        const auto layouts = CallsOf(DAT_IMAGELAYOUT, MSG_SET);
        ASSERT_EQ(layouts.size(), c.layoutsSent);
        EXPECT_EQ(layouts.back().stateBefore, c.layoutsSent == 2 ? 5 : 4)
            << "sent again after the wait";
        twainport::CloseTwain(*connection_);
    }
}

}  // namespace
