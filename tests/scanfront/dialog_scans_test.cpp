// The main dialog's scans over the TWAIN library and the fake manager, with
// a host that records what the scans do to the dialog: the pages each scan
// delivers and whether the dialog stays open, the interval countdowns, the
// start delay, the previews a prescan fills, the density applied again
// without scanning, and the automatic area found in a black-and-white
// preview.
#include "scanfront/dialog_scans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/global_block.h"
#include "scanfront/page_crop.h"
#include "scanfront/page_delivery.h"
#include "tests/scanfront/fake_source_fixture.h"
#include "tests/twainport/fake_dsm/fake_dsm_calls.h"
#include "twainport/twain_port.h"

namespace {

using scanfront::AfterScan;
using scanfront::PreviewImages;
using scanfront::PreviewRect;
using Codes = std::vector<std::intptr_t>;

// The code the owner is expected to have received for each delivered page, kept short for the case
// tables.
constexpr std::intptr_t P = scanfront::ScanMsgPage;

// Keeps what the scans do to the dialog; the countdown answers as scripted
// (1 unless `cancelCountdown` names the countdown, from 1, to cancel).
class RecordingHost final : public scanfront::DialogScanHost {
public:
    // Keeps only the latest state, so the tests see whether the controls are enabled at the end,
    // not how often they changed.
    void EnableControls(bool enabled) override { enabledNow = enabled; }
    void* PreviewWindow() override { return nullptr; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    // Sleeps for real, because the start delay test measures the elapsed time with a clock;
    // `waited` adds up what was asked for.
    void Wait(int milliseconds) override {
        waited += milliseconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    // The countdown is recorded before the comparison, so the size is its number from 1. With
    // cancelCountdown at 0 nothing matches and the answer stays 1; the answer 2 cancels.
    int RunIntervalCountdown(int pages, int seconds) override {
        countdowns.push_back({pages, seconds});
        return static_cast<int>(countdowns.size()) == cancelCountdown ? 2 : 1;
    }
    void BringToTop() override { ++broughtToTop; }
    void RepaintOwner() override {}

    struct Countdown {
        int pages;
        int seconds;
        friend bool operator==(const Countdown&, const Countdown&) = default;
    };
    bool enabledNow = true;
    std::vector<std::string> statusTexts;
    std::vector<Countdown> countdowns;
    int cancelCountdown = 0;
    int broughtToTop = 0;
    int waited = 0;
};

class DialogScansTest : public scanfront_testing::FakeSourceTest {
protected:
    // No start delay keeps the tests quick; the interval of 1 second is the second number in the
    // expected countdowns.
    DialogScansTest() {
        UseNativeSource(owner());
        panel_.startDelaySeconds = 0;
        panel_.intervalSeconds = 1;
        panel_.preview = {0, 200, 0, 300};
    }

    // The library's current state, not a copy. It carries over between the cases of a loop, so
    // each loop sets the fields its cases depend on.
    static scanfront::ScanState& state() { return scanfront::CurrentScanState(); }

    // Opens the source for the dialog.
    void Open() {
        // The entry point has read the source's saved state before.
        ASSERT_EQ(TestTwain(nullptr, scanfront_testing::kFakeSource, &state().testState, 2), 1);
        // ASSERT leaves only this function, not the test that called it; a failed opening is
        // reported but the caller runs on.
        ASSERT_TRUE(scanfront::OpenDialogSource(state(), owner(), false));
    }

    // Counts native image requests in the fake manager's call log. The log also holds earlier
    // calls, so compare the counts before and after a step.
    static int Transfers() {
        int count = 0;
        for (const FakeDsmCall& call : FakeDsmCalls())
            count += call.dat == DAT_IMAGENATIVEXFER && call.msg == MSG_GET ? 1 : 0;
        return count;
    }

    scanfront::PanelConditions panel_;
    RecordingHost host_;
};

// A source error ends the loop: the dialog stays open and no end code is
// sent from inside it; the dialog's controls are enabled again.
TEST_F(DialogScansTest, ScanLoopsEndAsThePagesAndTheSourceSay) {
    struct Case {
        const char* name;
        int mode;
        int pagesToScan;
        bool feeder;
        bool transferFails;
        Codes codes;
        AfterScan after;
    };
    // Three pages are scripted for every case, so a shorter list of codes means the loop stopped
    // by itself: after one page without the feeder, after two with two pages to scan. The -1 in
    // pagesToScan sets no limit. The dialog ends when the limit is used up, or in the immediate
    // mode even without one.
    const Case cases[] = {
        {"feeder: until the source has no more",
         -1,
         -1,
         true,
         false,
         {P, P, P},
         AfterScan::StayOpen},
        {"without the feeder one page", -1, -1, false, false, {P}, AfterScan::StayOpen},
        {"pages to scan used up", 2, 2, true, false, {P, P}, AfterScan::EndDialog},
        {"one page in mode 1", 1, 1, false, false, {P}, AfterScan::EndDialog},
        {"immediate mode ends with the last page",
         -100,
         -1,
         true,
         false,
         {P, P, P},
         AfterScan::EndDialog},
        {"source error", -1, -1, true, true, {}, AfterScan::StayOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner_.messages.clear();
        // A new host clears the counters and recorded texts; the owner's messages are cleared
        // separately, since they live in the fixture.
        host_ = {};
        state().mode = c.mode;
        state().pagesToScan = c.pagesToScan;
        panel_.feeder = c.feeder;
        ScriptFeeder(true);
        ScriptPages(3);
        Open();
        // The failure answers the first image transfer, so no page is delivered although three are
        // scripted.
        if (c.transferFails)
            FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, TWRC_FAILURE);
        EXPECT_EQ(scanfront::RunDialogScan(state(), panel_, host_), c.after);
        EXPECT_EQ(owner_.codes(), c.codes);
        // The dialog is brought forward once after a source error and not at all after a normal
        // run.
        EXPECT_EQ(host_.broughtToTop, c.transferFails ? 1 : 0);
        EXPECT_TRUE(host_.enabledNow);
        // Closes the source so that the next case opens it afresh.
        CloseTwain();
    }
}

TEST_F(DialogScansTest, ScanWithAnEmptyFeederShowsTheMessageAndStaysOpen) {
    ScriptFeeder(false);
    // Pages are scripted all the same, so the missing page codes come from the empty feeder and
    // not from a source with nothing to give.
    ScriptPages(3);
    Open();
    panel_.feeder = true;
    EXPECT_EQ(scanfront::RunDialogScan(state(), panel_, host_), AfterScan::StayOpen);
    EXPECT_TRUE(owner_.codes().empty());
    EXPECT_EQ(prompts_.prompter.texts(),
              std::vector<std::string>{"ADFに原稿がありません、読込みを終了します"});
    EXPECT_TRUE(host_.enabledNow);
}

// The countdown comes between pages, never after the last one; pages to
// scan above 0 cut the run short and end the dialog.
TEST_F(DialogScansTest, IntervalScanCountsDownBetweenPages) {
    using Countdowns = std::vector<RecordingHost::Countdown>;
    struct Case {
        const char* name;
        int pages;
        int pagesToScan;
        int cancelCountdown;
        Codes codes;
        Countdowns countdowns;
        AfterScan after;
    };
    // A countdown holds the pages still to come and the seconds. Three pages give {2, 1} after the
    // first and {1, 1} after the second. With 2 to scan of 5 the only countdown says 1 page left,
    // not 4, so the limit lowers the total from the start. A cancelled first countdown leaves the
    // one page already delivered.
    const Case cases[] = {
        {"three pages", 3, -1, 0, {P, P, P}, {{2, 1}, {1, 1}}, AfterScan::StayOpen},
        {"pages to scan 2 of 5", 5, 2, 0, {P, P}, {{1, 1}}, AfterScan::EndDialog},
        {"countdown cancelled", 3, -1, 1, {P}, {{2, 1}}, AfterScan::StayOpen},
        {"one page", 1, -1, 0, {P}, {}, AfterScan::StayOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner_.messages.clear();
        host_ = {};
        host_.cancelCountdown = c.cancelCountdown;
        state().mode = -1;
        state().pagesToScan = c.pagesToScan;
        panel_.pages = c.pages;
        // One scripted page is enough for three deliveries, because each page of an interval scan
        // is a scan of its own.
        ScriptPages(1);
        Open();
        EXPECT_EQ(scanfront::RunIntervalScan(state(), panel_, host_), c.after);
        EXPECT_EQ(owner_.codes(), c.codes);
        EXPECT_EQ(host_.countdowns, c.countdowns);
        // The status line is emptied at the end, also after a cancelled countdown.
        EXPECT_EQ(host_.statusTexts.back(), "");
        EXPECT_TRUE(host_.enabledNow);
        CloseTwain();
    }
}

TEST_F(DialogScansTest, StartDelayCountsTheSecondsDownBeforeTheFirstPage) {
    ScriptPages(1);
    state().pagesToScan = -1;
    // A single page has no countdown after it, so the start delay is the only wait in the run.
    panel_.pages = 1;
    for (const int delay : {0, 2}) {
        SCOPED_TRACE(delay);
        host_ = {};
        Open();
        panel_.startDelaySeconds = delay;
        const auto start = std::chrono::steady_clock::now();
        scanfront::RunIntervalScan(state(), panel_, host_);
        const auto took = std::chrono::steady_clock::now() - start;
        std::vector<std::string> texts;
        for (int left = delay; left > 0; --left)
            texts.push_back("ｽｷｬﾝ開始まで　残り秒数： " + std::to_string(left));
        // A delay of 2 expects five texts: 2 and 1 seconds left, 1 and 0 pages left, then the
        // empty one. Without a delay only the last three appear.
        texts.push_back("間欠ｽｷｬﾝ　残りページ数： 1");
        texts.push_back("間欠ｽｷｬﾝ　残りページ数： 0");
        texts.push_back("");
        EXPECT_EQ(host_.statusTexts, texts);
        // The clock gives the lower limit and the requested waits the upper one. For a delay of 0
        // the run may not ask for any wait.
        EXPECT_GE(took, std::chrono::seconds(delay));
        EXPECT_LE(host_.waited, delay * 1000);
        CloseTwain();
    }
}

// A colour page of 8 x 2 pixels as the source's native transfer.
void ScriptColourPage() {
    // The image information below has to agree with this page: 24 bits are three samples of 8. The
    // resolutions are TWAIN fixed-point numbers, a whole part and a fraction.
    platform::UniqueGlobalBlock page(scanfront_testing::MakePage(24, 3937));
    FakeDsmSetNativeImage(GlobalBlockData(page.get()), GlobalBlockSize(page.get()));
    TW_IMAGEINFO info{};
    info.XResolution = {100, 0};
    info.YResolution = {100, 0};
    info.ImageWidth = 8;
    info.ImageLength = 2;
    info.BitsPerPixel = 24;
    info.SamplesPerPixel = 3;
    info.PixelType = TWPT_RGB;
    FakeDsmSetImageInfo(&info);
    FakeDsmSetPages(1);
}

TEST_F(DialogScansTest, ColourPrescanFillsAllThreePreviewsAndADensityChangeScansNothing) {
    ScriptColourPage();
    Open();
    PreviewImages previews;
    panel_.choice = {scanfront::kPanelColour, scanfront::kPresetColour};
    EXPECT_EQ(scanfront::RunPrescan(state(), previews, panel_, host_),
              scanfront::PrescanResolution(state().testState));
    // Stops the test here if there is no colour image, since the following lines look into the
    // blocks.
    ASSERT_NE(previews.Get(PreviewImages::Colour), nullptr);
    EXPECT_EQ(scanfront::PageBitCount(previews.Get(PreviewImages::Colour)), 24);
    EXPECT_EQ(scanfront::PageBitCount(previews.Get(PreviewImages::Grey)), 8);
    // The single colour transfer also gives the grey image of 8 bits and the black-and-white one
    // of 1 bit.
    EXPECT_EQ(scanfront::PageBitCount(previews.Get(PreviewImages::BlackAndWhite)), 1);
    EXPECT_TRUE(owner_.codes().empty()) << "a prescan delivers no page";

    const int transfers = Transfers();
    // Kept only to compare addresses. ReapplyDensity replaces this block, so it must not be read
    // afterwards.
    void* before = previews.Get(PreviewImages::BlackAndWhite);
    EXPECT_TRUE(scanfront::ReapplyDensity(state(), previews, 100, 64));
    EXPECT_NE(previews.Get(PreviewImages::BlackAndWhite), before);
    EXPECT_EQ(scanfront::PageBitCount(previews.Get(PreviewImages::BlackAndWhite)), 1);
    // An unchanged count shows that the new image was made from the previews already held.
    EXPECT_EQ(Transfers(), transfers);
}

TEST_F(DialogScansTest, GreyPrescanOfABlackAndWhitePageLeavesNoGreyPreview) {
    ScriptPages(1, 1);
    Open();
    PreviewImages previews;
    panel_.choice = {scanfront::kPanelGrey, scanfront::kPresetGrey};
    // Set after Open, which passes testState to TestTwain to be filled.
    state().testState.unsupportedPixelTypes = scanfront::kNoRgbPixels;
    scanfront::RunPrescan(state(), previews, panel_, host_);
    EXPECT_EQ(previews.Get(PreviewImages::Grey), nullptr);
    EXPECT_EQ(scanfront::PageBitCount(previews.Get(PreviewImages::BlackAndWhite)), 1);
    // With neither a colour nor a grey image there is nothing to apply the density to: the call
    // answers false and also drops the black-and-white preview, so a pointer taken earlier is no
    // longer valid.
    EXPECT_FALSE(scanfront::ReapplyDensity(state(), previews, 100, 0));
    EXPECT_EQ(previews.Get(PreviewImages::BlackAndWhite), nullptr);
}

// Two kinds holding one block free it once (AddressSanitizer checks that in
// the sanitized build); the preview shows the scan type's own image first.
TEST(PreviewImagesTest, SharedBlocksAreFreedOnceAndTheScanTypePicksTheImage) {
    PreviewImages previews;
    // The previews take over both blocks; the test frees neither.
    void* colour = GlobalBlockAlloc(16);
    void* black = GlobalBlockAlloc(16);
    previews.Set(PreviewImages::Colour, colour);
    previews.Set(PreviewImages::Grey, colour);
    previews.Set(PreviewImages::BlackAndWhite, black);
    EXPECT_EQ(previews.Shown(scanfront::kPanelColour), colour);
    EXPECT_EQ(previews.Shown(scanfront::kPanelGrey), colour);
    EXPECT_EQ(previews.Shown(scanfront::kPanelBlackAndWhite), black);
    previews.Set(PreviewImages::Colour, nullptr);
    EXPECT_EQ(previews.Get(PreviewImages::Grey), colour) << "still held by grey";
    // Grey was the last holder of the colour block, which is released here; now grey and
    // black-and-white share the other one. The colour type has no image of its own any more and
    // falls back to that.
    previews.Set(PreviewImages::Grey, black);
    EXPECT_EQ(previews.Shown(scanfront::kPanelColour), black);
    previews.Clear();
    // Clearing a second time finds nothing left to free.
    previews.Clear();
    EXPECT_EQ(previews.Shown(scanfront::kPanelColour), nullptr);
}

TEST(PreviewWidthTest, ThePreviewIsNeverWiderThanTall) {
    struct Case {
        TwainPortRect area;
        int width;
    };
    // TwainPortRect lists left, top, right, bottom, unlike PreviewRect. The width is 400 times the
    // shorter side over the longer, rounded down: 400 * 2000 / 3000 = 266, for upright and lying
    // areas alike. Sides are differences, so 100 to 2100 counts as 2000 and the square gives 400.
    // An empty area has no ratio and gets the full 400.
    const Case cases[] = {
        {{0, 0, 2000, 3000}, 266},
        {{0, 0, 3000, 2000}, 266},
        {{100, 100, 2100, 2100}, 400},
        {{0, 0, 0, 0}, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanfront::PreviewWidth(400, c.area), c.width);
}

// A 1-bit image of 200 x 100 pixels, black but for a white page at columns
// 40 to 120 and rows 10 to 50 counted from the top.
void* DarkLidWithPageAtTheTop() {
    constexpr int kWidth = 200;
    constexpr int kHeight = 100;
    // 200 pixels of 1 bit take 25 bytes, and bitmap lines are padded to a multiple of 4, so 28.
    constexpr int kStride = 28;
    // Header of 40 bytes, two palette entries of 4 bytes, then the lines: 2848 bytes in all. The
    // code writes only what is not 0 and relies on the rest of the block being zero.
    void* block = GlobalBlockAlloc(40 + 8 + kStride * kHeight);
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(block));
    const std::int32_t header[] = {40, kWidth, kHeight};
    std::memcpy(bytes, header, sizeof header);
    // One plane at offset 12 and 1 bit per pixel at offset 14; these are 16-bit little-endian
    // fields whose upper bytes stay 0.
    bytes[12] = 1;
    bytes[14] = 1;
    const std::uint8_t white[] = {255, 255, 255, 0};
    // Palette entry 1 becomes white and entry 0 at offset 40 stays black, so a set bit is a white
    // pixel.
    std::memcpy(bytes + 44, white, 4);
    for (int row = 10; row < 50; ++row) {
        std::uint8_t* line = bytes + 48 + kStride * (kHeight - 1 - row);
        // The highest bit is the leftmost pixel: column 40 is mask 0x80 in byte 5.
        for (int x = 40; x < 120; ++x)
            line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return block;
}

TEST(AutomaticAreaTest, ThePageFoundInThePreviewBecomesTheTrackerRectangle) {
    platform::UniqueGlobalBlock image(DarkLidWithPageAtTheTop());
    // The preview is half the image in both directions, so columns 40 to 120 become 20 to 60 and
    // rows 10 to 50 become 5 to 25. The search need not hit the edge exactly, hence the tolerance
    // of 6.
    const std::optional<PreviewRect> rect =
        scanfront::AutomaticArea(image.get(), PreviewRect{0, 100, 0, 50});
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->left, 20, 6);
    EXPECT_NEAR(rect->right, 60, 6);
    EXPECT_NEAR(rect->top, 5, 6);
    EXPECT_NEAR(rect->bottom, 25, 6);
    // A block of header size that describes no image gives no rectangle.
    platform::UniqueGlobalBlock blank(GlobalBlockAlloc(40));
    EXPECT_FALSE(scanfront::AutomaticArea(blank.get(), PreviewRect{0, 100, 0, 50}));
}

// Only the first feeder page of a dialog run is cut to the requested area
// (the left half here), and only for a source of its name; the cut ends the
// pending transfers, so the source's next sheet follows uncut.
TEST_F(DialogScansTest, TheFirstFeederPageOfARunIsCropped) {
    struct Case {
        const char* source;
        std::vector<int> widths;
    };
    // The second name only adds a 0, so matching the beginning of a name would fail here. The area
    // is 100 of the preview's 200 columns, so a page 8 pixels wide is cut to 4. Three pages are
    // scripted but the first source delivers two: ending the pending transfers costs one sheet.
    for (const Case& c : {Case{"EPSON ES-2200", {4, 8}}, Case{"EPSON ES-22000", {8, 8, 8}}}) {
        SCOPED_TRACE(c.source);
        owner_.messages.clear();
        twainport::TwainTestState saved = scanfront_testing::PlainState(c.source);
        saved.flags0 = twainport::kAlwaysNativeTransfer;
        AddSource(saved);
        state().sourceName = c.source;
        // Has to be cleared for each source; left set by the first, it would keep the second
        // uncropped whatever its name.
        state().feederPageCropped = false;
        panel_.feeder = true;
        panel_.area = scanfront::PreviewRect{0, 100, 0, 300};
        panel_.preview = {0, 200, 0, 300};
        ScriptFeeder(true);
        ScriptPages(3);
        // Open() always names the fake source, so the opening is written out here for the source
        // of the case.
        ASSERT_EQ(TestTwain(nullptr, c.source, &state().testState, 2), 1);
        ASSERT_TRUE(scanfront::OpenDialogSource(state(), owner(), false));
        scanfront::RunDialogScan(state(), panel_, host_);
        std::vector<int> widths;
        for (const auto& message : owner_.messages) {
            int width = 0;
            int height = 0;
            // lParam carries the page block; messages for which no page size can be read add no
            // width.
            if (scanfront::PageSize(reinterpret_cast<void*>(message.lParam), width, height))
                widths.push_back(width);
        }
        EXPECT_EQ(widths, c.widths);
        CloseTwain();
    }
}

}  // namespace
