/*
 * Runs ReadTwain against a fake source manager that hands out scripted strips, and checks the
 * bitmap block, the return code and the calls that come out. A test describes the image and its
 * strips, the fixture opens the source and reads one page into dib_, and PageOf takes the block
 * apart for comparison. Table tests call StartCase before each case, because the fake manager, the
 * connection and dib_ are shared by the whole test. Several tests also check that the manager is
 * back in state 4, where TWAIN has the source open but not enabled, after success, failure and
 * cancelling alike.
 */
#include "twainport/twain_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "tests/twainport/connection_fixture.h"
#include "twainport/twain_session.h"

namespace {

using twainport::ReadResult;
using twainport_testing::ConnectionTest;

using Bytes = std::vector<std::uint8_t>;

// One buffer delivery of the fake source. A bytesWritten left at 0 does not mean an empty strip,
// as such strips arrive with their rows; a larger number lets the source claim more than it
// delivers.
struct StripScript {
    TW_UINT32 bytesPerRow;
    TW_UINT32 rows;
    Bytes bytes;
    TW_UINT32 bytesWritten = 0;
};

struct Page {
    std::int32_t width;
    std::int32_t height;
    int bits;
    std::uint32_t colours;
    std::int32_t xPixelsPerMetre;
    std::vector<Bytes> rows;  // as they lie in memory
};

// Reads the fields at their fixed offsets in a BITMAPINFOHEADER: width 4, height 8, bit count 14,
// image size 20, horizontal resolution 24, colours used 32. The pixels are found behind the 40
// header bytes and 4 bytes per colour, so the colour count has to be filled in for a palette page
// too. The height must be positive, because it also counts the rows copied out.
Page PageOf(void* dib) {
    Page page{};
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalBlockData(dib));
    std::uint16_t bits = 0;
    std::memcpy(&page.width, bytes + 4, 4);
    std::memcpy(&page.height, bytes + 8, 4);
    std::memcpy(&bits, bytes + 14, 2);
    std::memcpy(&page.xPixelsPerMetre, bytes + 24, 4);
    std::memcpy(&page.colours, bytes + 32, 4);
    page.bits = bits;
    // Rows are padded to whole 32-bit words: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 = 2
    // words, so 8 bytes.
    const size_t stride = (bits * static_cast<size_t>(page.width) + 31) / 32 * 4;
    std::uint32_t sizeImage = 0;
    std::memcpy(&sizeImage, bytes + 20, 4);
    EXPECT_EQ(sizeImage, stride * page.height);
    const std::uint8_t* rows = bytes + 40 + 4 * page.colours;
    // The rows copied below are read straight from the block, so header, colours and pixels
    // together must fit in it.
    EXPECT_LE(40 + 4 * page.colours + stride * page.height, GlobalBlockSize(dib));
    for (int i = 0; i < page.height; ++i)
        page.rows.emplace_back(rows + i * stride, rows + (i + 1) * stride);
    return page;
}

class MemoryTransferTest : public ConnectionTest {
protected:
    // Opens a source scripted with the image information, units, flavour
    // and strips, and runs a read of one page.
    ReadResult Transfer(const TW_IMAGEINFO& info, std::optional<TW_UINT16> units,
                        std::optional<TW_UINT16> flavour, const std::vector<StripScript>& strips,
                        unsigned flags = 0x100) {
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmSetImageInfo(&info);
        // An empty optional leaves the capability unscripted, which is how a case makes it
        // unreadable.
        if (units) FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, *units);
        if (flavour) FakeDsmCapOneValue(ICAP_PIXELFLAVOR, TWTY_UINT16, *flavour);
        for (const StripScript& s : strips) {
            FakeDsmAddStrip(s.bytesPerRow, s.rows, s.bytes.data(),
                            static_cast<TW_UINT32>(s.bytes.size()), s.bytesWritten);
        }
        // A failed open gives the same result as a failed read, so a test that expects Failed
        // needs a second sign, such as the message shown or a recorded call, to know that the read
        // was reached.
        if (twainport::OpenTwain(*connection_, parent(), "Flatbed") != 1) return ReadResult::Failed;
        // Set after the open and directly before the read, so that the read works with exactly the
        // layout of the case.
        connection_->rememberedLayout = layout_;
        return twainport::ReadTwain(*connection_, nullptr, &dib_, flags, progress_);
    }

    // Back to a fresh manager and connection for the next case of a table.
    void StartCase() {
        // The order matters: the connection is closed while the manager it was opened with still
        // has its state, and only then is the fake reset and a new connection made.
        twainport::CloseTwain(*connection_);
        FakeDsmReset();
        prompts_.prompter.shown.clear();
        connection_ = std::make_unique<twainport::TwainConnection>();
        GlobalBlockFree(dib_);
        // Cleared so that the destructor doesn't free the block a second time, and so that a case
        // expecting no page really starts from null.
        dib_ = nullptr;
    }

    ~MemoryTransferTest() override {
        twainport::CloseTwain(*connection_);
        GlobalBlockFree(dib_);
    }

    void* dib_ = nullptr;
    // StartCase leaves this alone, so a table that uses a layout has to assign it in every case.
    twainport::LayoutRect layout_;
    twainport::NoTransferProgress progress_;
};

// The resolution is a TW_FIX32 with a whole part only, used for both axes. Fields not set here
// stay zero. A length of -1 stands for a length the source doesn't know in advance.
TW_IMAGEINFO Info(int width, int length, int bits, TW_INT16 pixelType, int resolution = 300) {
    TW_IMAGEINFO info{};
    info.XResolution = {static_cast<TW_INT16>(resolution), 0};
    info.YResolution = info.XResolution;
    info.ImageWidth = width;
    info.ImageLength = length;
    info.BitsPerPixel = static_cast<TW_INT16>(bits);
    info.PixelType = pixelType;
    return info;
}

// Strips of rows land bottom-up (or top-down with 0x080), converted as their
// depth needs, clamped to what the source wrote and to the page.
TEST_F(MemoryTransferTest, StripsAreCopiedIntoThePageRowByRow) {
    struct Case {
        const char* name;
        TW_IMAGEINFO info;
        std::vector<StripScript> strips;
        unsigned flags;
        std::vector<Bytes> rows;
    };
    // Rows are listed in memory order, so in the first case the single row of the second strip
    // comes first and the page's top row 1, 2, 3, 4 last. The two RGB pixels fill 6 bytes of an
    // 8-byte row, and the padding has to be zero. Short source rows leave zeros in the same way.
    const Case cases[] = {
        {"grey rows bottom-up over two strips",
         Info(4, 3, 8, TWPT_GRAY),
         {{4, 2, {1, 2, 3, 4, 5, 6, 7, 8}}, {4, 1, {9, 9, 9, 9}}},
         0x100,
         {{9, 9, 9, 9}, {5, 6, 7, 8}, {1, 2, 3, 4}}},
        {"grey rows top-down",
         Info(4, 2, 8, TWPT_GRAY),
         {{4, 2, {1, 2, 3, 4, 5, 6, 7, 8}}},
         0x180,
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"RGB turned to BGR",
         Info(2, 1, 24, TWPT_RGB),
         {{6, 1, {1, 2, 3, 4, 5, 6}}},
         0x100,
         {{3, 2, 1, 6, 5, 4, 0, 0}}},
        {"16-bit samples swapped",
         Info(2, 1, 16, TWPT_GRAY),
         {{4, 1, {1, 2, 3, 4}}},
         0x100,
         {{2, 1, 4, 3}}},
        {"rows shorter than the page's keep zeros after them",
         Info(4, 2, 8, TWPT_GRAY),
         {{2, 2, {1, 2, 3, 4}}},
         0x180,
         {{1, 2, 0, 0}, {3, 4, 0, 0}}},
        {"rows beyond the image length are dropped",
         Info(4, 1, 8, TWPT_GRAY),
         {{4, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}}},
         0x100,
         {{1, 1, 1, 1}}},
        {"a written count beyond the buffer reads only the buffer",
         Info(4, 3, 8, TWPT_GRAY),
         {{4, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, 100000}},
         0x180,
         {{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        // Eight bytes of buffer hold two rows of four. That is why the strip claiming 100000
        // written bytes yields two rows and leaves the third at zero.
        FakeDsmSetMemoryBuffer(1, 1 << 20, 8);
        ASSERT_EQ(Transfer(c.info, TWUN_INCHES, TWPF_VANILLA, c.strips, c.flags),
                  ReadResult::LastPage);
        const Page page = PageOf(dib_);
        EXPECT_EQ(page.width, c.info.ImageWidth);
        EXPECT_EQ(page.rows, c.rows);
        // 300 dots per inch divided by 0.0254 metres is 11811.02, stored without its fraction.
        EXPECT_EQ(page.xPixelsPerMetre, 11811);
        EXPECT_EQ(FakeDsmState(), 4);
    }
}

// Black-and-white and grey data are inverted when the pixel flavour and the
// source's polarity disagree; a 1-bit row keeps only its width's bits.
TEST_F(MemoryTransferTest, InversionFollowsTheFlavourAndThePolarity) {
    struct Case {
        const char* name;
        TW_INT16 pixelType;
        std::optional<TW_UINT16> flavour;
        std::uint32_t polarity;
        Bytes row;
    };
    // Flavour and polarity cancel each other out: black-is-zero inverts, the polarity bit inverts,
    // and both together leave the data as it came. Bit 0x01 counts for black and white, 0x20 for
    // grey. Inverted, A5 40 becomes 5A BF; the 10-pixel black-and-white row keeps just the top two
    // bits of the second byte, so BF turns into 80, while the grey row keeps BF as a full pixel.
    const Case cases[] = {
        {"white-is-zero black and white", TWPT_BW, TWPF_VANILLA, 0, {0xA5, 0x40, 0, 0}},
        {"black-is-zero black and white", TWPT_BW, TWPF_CHOCOLATE, 0, {0x5A, 0x80, 0, 0}},
        {"no flavour counts as black-is-zero", TWPT_BW, std::nullopt, 0, {0x5A, 0x80, 0, 0}},
        {"inverted black and white", TWPT_BW, TWPF_VANILLA, 0x01, {0x5A, 0x80, 0, 0}},
        {"inverted black-is-zero", TWPT_BW, TWPF_CHOCOLATE, 0x01, {0xA5, 0x40, 0, 0}},
        {"the grey bit does not invert black and white",
         TWPT_BW,
         TWPF_VANILLA,
         0x20,
         {0xA5, 0x40, 0, 0}},
        {"black-is-zero grey", TWPT_GRAY, TWPF_CHOCOLATE, 0, {0x5A, 0xBF, 0, 0}},
        {"inverted white-is-zero grey", TWPT_GRAY, TWPF_VANILLA, 0x20, {0x5A, 0xBF, 0, 0}},
        {"white-is-zero grey", TWPT_GRAY, TWPF_VANILLA, 0, {0xA5, 0x40, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        twainport::CurrentTestState().polarity = c.polarity;
        const bool bw = c.pixelType == TWPT_BW;
        // Ten 1-bit pixels and two 8-bit pixels both take two bytes, so one strip serves all the
        // cases.
        ASSERT_EQ(Transfer(Info(bw ? 10 : 2, 1, bw ? 1 : 8, c.pixelType), TWUN_INCHES, c.flavour,
                           {{2, 1, {0xA5, 0x40}}}),
                  ReadResult::LastPage);
        const Page page = PageOf(dib_);
        EXPECT_EQ(page.colours, bw ? 2u : 256u);
        EXPECT_EQ(page.rows, std::vector<Bytes>{c.row});
    }
}

// The remembered layout limits the page: its height plus 10 rows, its width
// rounded to 32 pixels; centimetres that are whole hundreds are dots per
// inch, others are converted.
TEST_F(MemoryTransferTest, TheRememberedLayoutLimitsThePage) {
    struct Case {
        const char* name;
        std::optional<TW_UINT16> units;
        int resolution;
        twainport::LayoutRect layout;
        std::int32_t width;
        std::int32_t height;
        std::int32_t pixelsPerMetre;
    };
    // The layout is one inch square. At 100 dpi that is 100 pixels, widened to 128 as the next
    // multiple of 32, and 100 + 10 = 110 rows. A resolution of 40 per centimetre is 101.6 dpi,
    // rounded to 102, which gives 112 rows, while the stored resolution remains 40 * 100 = 4000
    // per metre. With unreadable units neither the layout nor the resolution is applied.
    const Case cases[] = {
        {"inches", TWUN_INCHES, 100, {0, 0, 254, 254}, 128, 110, 3937},
        {"no layout", TWUN_INCHES, 100, {}, 400, 200, 3937},
        {"centimetres of 300 are 300 dpi",
         TWUN_CENTIMETERS,
         300,
         {0, 0, 254, 254},
         320,
         310,
         11811},
        {"centimetres of 40 are 102 dpi", TWUN_CENTIMETERS, 40, {0, 0, 254, 254}, 128, 112, 4000},
        {"unreadable units take the image's size",
         std::nullopt,
         100,
         {0, 0, 254, 254},
         400,
         200,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        layout_ = c.layout;
        FakeDsmSetMemoryBuffer(1, 1 << 20, 1 << 20);
        const Bytes rows(400 * 400, 0x11);
        // The image is 50 rows longer than the expected limit, so a limit that isn't applied shows
        // in the height. The strip has 400 rows, more than the page of any case, so each page is
        // filled to its end.
        ASSERT_EQ(Transfer(Info(400, c.height + 50, 8, TWPT_GRAY, c.resolution), c.units,
                           TWPF_VANILLA, {{400, 400, rows}}),
                  ReadResult::LastPage);
        const Page page = PageOf(dib_);
        EXPECT_EQ(page.width, c.width);
        EXPECT_EQ(page.xPixelsPerMetre, c.pixelsPerMetre);
        // The limit needs both a layout and readable units; otherwise the full image length has to
        // come back.
        EXPECT_EQ(page.height, c.layout.bottom != 0 && c.units ? c.height : c.height + 50);
        // The page lies bottom-up here, so the last row in memory is the top one.
        EXPECT_EQ(page.rows.back()[0], 0x11) << "the top row came";
    }
}

TEST_F(MemoryTransferTest, AnUnknownImageLengthNeverGivesANegativeOrWrappedSize) {
    struct Case {
        const char* name;
        twainport::LayoutRect layout;
        unsigned flags;
        std::int32_t height;
        Bytes firstRowInMemory;
    };
    // Each row is filled with its own number, counted from 1 at the top, so the first byte in
    // memory shows the direction: 5 for bottom-up, 1 for top-down. The layout's 25 tenths of a
    // millimetre are 9.8 rows at 100 dpi, cut to 9, and the 10 extra make 19.
    const Case cases[] = {
        {"without layout the page has the rows received", {}, 0x100, 5, {5, 5, 5, 5}},
        {"top-down", {}, 0x180, 5, {1, 1, 1, 1}},
        {"the layout's limit drops the rest", {0, 0, 254, 25}, 0x180, 19, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        layout_ = c.layout;
        std::vector<StripScript> strips;
        for (std::uint8_t row = 1; row <= 5; ++row)
            strips.push_back({4, 1, Bytes(4, row)});
        // Twenty rows arrive in this case, one more than the limit of 19, so that there is a row
        // to drop.
        if (c.layout.bottom != 0) {
            for (std::uint8_t row = 6; row <= 20; ++row)
                strips.push_back({4, 1, Bytes(4, row)});
        }
        ASSERT_EQ(
            Transfer(Info(4, -1, 8, TWPT_GRAY, 100), TWUN_INCHES, TWPF_VANILLA, strips, c.flags),
            ReadResult::LastPage);
        const Page page = PageOf(dib_);
        EXPECT_EQ(page.height, c.height);
        EXPECT_EQ(page.rows.front(), c.firstRowInMemory);
    }
}

TEST_F(MemoryTransferTest, UnusableImageInformationIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        TW_IMAGEINFO info;
    };
    // Of the negative lengths -1 alone has a meaning, an unknown length, so -7 has to be refused
    // like a bad width or depth.
    const Case cases[] = {
        {"width 0", Info(0, 10, 8, TWPT_GRAY)},
        {"negative width", Info(-5, 10, 8, TWPT_GRAY)},
        {"7 bits per pixel", Info(10, 10, 7, TWPT_GRAY)},
        {"a length below -1", Info(10, -7, 8, TWPT_GRAY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        EXPECT_EQ(Transfer(c.info, TWUN_INCHES, TWPF_VANILLA, {{4, 1, Bytes(4, 1)}}),
                  ReadResult::Failed);
        // Exactly one message may appear. It also shows that the read itself refused the image,
        // not the open before it.
        EXPECT_EQ(prompts_.prompter.texts(),
                  std::vector<std::string>{"ｽｷｬﾝからｲﾒｰｼﾞ情報が取得できません"});
        EXPECT_EQ(dib_, nullptr);
        EXPECT_EQ(FakeDsmState(), 4);
        ExpectFlagsInStepWithTheManager();
    }
}

TEST_F(MemoryTransferTest, AFailedBufferSetUpResetsThePendingTransferFirst) {
    // When the buffer sizes are asked for, the source already has a transfer pending, and TWAIN
    // doesn't let it be disabled until that is reset. Without the MSG_RESET counted below the
    // source couldn't get back to state 4.
    FakeDsmQueueReturn(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, TWRC_FAILURE);
    EXPECT_EQ(Transfer(Info(4, 1, 8, TWPT_GRAY), TWUN_INCHES, TWPF_VANILLA, {{4, 1, Bytes(4, 1)}}),
              ReadResult::Failed);
    EXPECT_EQ(CallsOf(DAT_PENDINGXFERS, MSG_RESET).size(), 1u);
    EXPECT_EQ(dib_, nullptr);
    EXPECT_EQ(FakeDsmState(), 4);
    ExpectFlagsInStepWithTheManager();
}

// A palette image takes the source's palette; without one a grey ramp.
TEST_F(MemoryTransferTest, APaletteImageTakesTheSourcesColours) {
    TW_PALETTE8 palette{};
    palette.NumColors = 2;
    // The element holds its index and then red, green and blue. The bitmap's colour table wants
    // blue first and a zero at the end, hence 30, 20, 10, 0 at entry 1, 4 bytes into the table.
    palette.Colors[1] = {1, 10, 20, 30};
    FakeDsmSetPalette(&palette);
    // No pixel flavour is scripted, which for black and white would mean inversion; the palette
    // indexes must still arrive as 1.
    ASSERT_EQ(
        Transfer(Info(4, 1, 8, TWPT_PALETTE), TWUN_INCHES, std::nullopt, {{4, 1, Bytes(4, 1)}}),
        ReadResult::LastPage);
    const auto* table = static_cast<const std::uint8_t*>(GlobalBlockData(dib_)) + 40;
    EXPECT_EQ(PageOf(dib_).colours, 2u);
    EXPECT_EQ(Bytes(table + 4, table + 8), (Bytes{30, 20, 10, 0}));
    EXPECT_EQ(PageOf(dib_).rows, std::vector<Bytes>{Bytes(4, 1)})
        << "palette data is never inverted";
}

// What the transfer tells its progress window, answering cancel from the
// pump of the given strip on (0: never), and the strips it draws.
class RecordingProgress final : public twainport::TransferProgress {
public:
    explicit RecordingProgress(int cancelAtPump) : cancelAtPump_(cancelAtPump) {}
    void Show(const twainport::ProgressStart& start) override {
        started = start;
        events.push_back("show " + std::to_string(start.steps));
    }
    void Step() override { events.push_back("step"); }
    void Finish() override { events.push_back("finish"); }
    int Pump() override {
        events.push_back("pump");
        // Counts pumps, not strips: a source that is first asked at its third strip is cancelled
        // there with cancelAtPump 1. Once reached, cancel is answered on every later pump too.
        // With 0 the counter isn't touched.
        return cancelAtPump_ != 0 && ++pumps_ >= cancelAtPump_ ? twainport::kCancelPressed
                                                               : twainport::kNotCancelled;
    }
    void Close() override { events.push_back("close"); }
    void DrawStrip(void* preview, const twainport::PreviewStrip& strip) override {
        // Keeps plain values from the strip, so the comparison after the read doesn't depend on
        // the strip still existing.
        draws.push_back({preview, strip.firstRow, strip.rows, strip.page.height, strip.rowExact});
    }

    struct Draw {
        void* preview;
        std::uint64_t firstRow;
        std::uint64_t rows;
        std::uint32_t pageHeight;
        bool rowExact;
        friend bool operator==(const Draw&, const Draw&) = default;
    };
    std::vector<std::string> events;
    twainport::ProgressStart started;
    std::vector<Draw> draws;

private:
    int cancelAtPump_;
    int pumps_ = 0;
};

// Each strip is drawn into the preview once copied, as long as it starts
// within the page; the flag asks for the row-exact preview.
TEST_F(MemoryTransferTest, StripsWithinThePageAreDrawnIntoThePreview) {
    struct Case {
        const char* name;
        int height;
        unsigned flags;
        std::vector<RecordingProgress::Draw> draws;
    };
    // Stands in for a preview window; the recorder just stores and compares its address.
    int preview = 0;
    // Three strips of 10 rows are sent each time. On a page of 15 rows the second starts at 10 and
    // is drawn, reported with its full 10 rows although it runs past the end; the third starts at
    // 20 and is left out. Flag 0x010 on top of 0x100 switches rowExact on.
    const Case cases[] = {
        {"scaled",
         30,
         0x100,
         {{&preview, 0, 10, 30, false},
          {&preview, 10, 10, 30, false},
          {&preview, 20, 10, 30, false}}},
        {"row-exact",
         30,
         0x110,
         {{&preview, 0, 10, 30, true}, {&preview, 10, 10, 30, true}, {&preview, 20, 10, 30, true}}},
        {"strips beyond the page",
         15,
         0x100,
         {{&preview, 0, 10, 15, false}, {&preview, 10, 10, 15, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        // Set up by hand instead of through Transfer, which passes no preview and a progress
        // object that records nothing.
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        const TW_IMAGEINFO info = Info(4, c.height, 8, TWPT_GRAY);
        FakeDsmSetImageInfo(&info);
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        for (int strip = 0; strip < 3; ++strip)
            FakeDsmAddStrip(4, 10, Bytes(40, 1).data(), 40, 0);
        ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
        RecordingProgress progress(0);
        EXPECT_EQ(twainport::ReadTwain(*connection_, &preview, &dib_, c.flags, progress),
                  ReadResult::LastPage);
        EXPECT_EQ(progress.draws, c.draws);
        EXPECT_EQ(progress.started.parent, parent());
        EXPECT_FALSE(progress.started.keepCancelFocus);
    }
}

// Without the source's indicators the library's own window follows the
// strips and its Cancel ends the transfer; one source is only asked from
// its third strip on.
TEST_F(MemoryTransferTest, TheProgressWindowFollowsTheStripsAndCancels) {
    struct Case {
        const char* name;
        const char* source;
        int cancelAtPump;
        ReadResult expected;
        std::vector<std::string> events;
    };
    // A normal strip gives a step and then a pump, and the last one gives finish in place of step.
    // The pump after finish still counts: in the last case all three strips have arrived, yet
    // cancel at that point makes the whole read Cancelled. The window is closed on both ways out.
    const Case cases[] = {
        {"three strips",
         "Flatbed",
         0,
         ReadResult::LastPage,
         {"show 16", "step", "pump", "step", "pump", "finish", "pump", "close"}},
        {"cancelled at the first strip",
         "Flatbed",
         1,
         ReadResult::Cancelled,
         {"show 16", "step", "pump", "close"}},
        {"the source whose Cancel keeps the focus",
         "CanoScan 9950F",
         0,
         ReadResult::LastPage,
         {"show 16", "step", "pump", "step", "pump", "finish", "pump", "close"}},
        {"asked from the third strip on",
         "EPSON GT-7400",
         1,
         ReadResult::Cancelled,
         {"show 16", "step", "step", "finish", "pump", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase();
        FakeDsmAddSource(c.source, "Maker", "Family");
        const TW_IMAGEINFO info = Info(4, 30, 8, TWPT_GRAY);
        FakeDsmSetImageInfo(&info);
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        for (int strip = 0; strip < 3; ++strip)
            FakeDsmAddStrip(4, 10, Bytes(40, 1).data(), 40, 0);
        ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), c.source), 1);
        RecordingProgress progress(c.cancelAtPump);
        EXPECT_EQ(twainport::ReadTwain(*connection_, nullptr, &dib_, 0x100, progress), c.expected);
        EXPECT_EQ(progress.events, c.events);
        // The focus flag depends on the name of the opened source and must be off for the other
        // names in the table.
        EXPECT_EQ(progress.started.keepCancelFocus, std::string(c.source) == "CanoScan 9950F");
        // A cancelled read leaves no page behind, even if every strip had been copied by then.
        EXPECT_EQ(dib_ != nullptr, c.expected == ReadResult::LastPage);
        // Cancelling has to wind the transfer down as completely as a finished page does, so the
        // source can be used again.
        EXPECT_EQ(FakeDsmState(), 4);
        ExpectFlagsInStepWithTheManager();
    }
}

}  // namespace
