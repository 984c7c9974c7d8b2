// The page message's codes, the per-page hand-off (resolution fill,
// binarisation, limit countdown) and the page-limit check.
#include "scanfront/page_delivery.h"

#include <gtest/gtest.h>

#include "platform/registered_messages.h"
#include "tests/scanfront/scan_fixture.h"

namespace {

using scanfront::HandOffKind;
using scanfront_testing::BitCountOf;
using scanfront_testing::MakePage;
using scanfront_testing::PelsPerMeterOf;

// The binarizer the tests install: answers `result`, and on success a 1-bit
// page and, when asked, a colour path.
struct FakeBinarization {
    // These are static because Binarize is installed as a plain function and has no object to read
    // them from. The fixture resets the first three; `dpi` and `threshold` keep the values of the
    // latest call, so they mean something only after a page was binarised.
    static inline int result = 1;
    static inline bool colourPath = false;
    static inline int calls = 0;
    static inline int dpi = -1;
    static inline int threshold = -1;

    // The arguments are noted before the result is looked at, so a failing call counts as well. On
    // failure neither `out` nor `path` is written, which leaves the caller with the scanned page
    // alone.
    static int Binarize(void** out, void*, int dpiGiven, int thresholdGiven, int, void** path) {
        ++calls;
        dpi = dpiGiven;
        threshold = thresholdGiven;
        if (result == 0) return 0;
        *out = MakePage(1, 3937);
        // The block's content is not set; the tests look only at the code it is sent with.
        if (colourPath) *path = GlobalBlockAlloc(260);
        return result;
    }
};

class PageDeliveryTest : public scanfront_testing::ScanTest {
protected:
    PageDeliveryTest() {
        FakeBinarization::result = 1;
        FakeBinarization::colourPath = false;
        FakeBinarization::calls = 0;
        scanfront::InstallBinarizer(&FakeBinarization::Binarize);
        state().owner = owner();
    }
    // The installed function would otherwise stay in force for tests that follow in the same
    // process.
    ~PageDeliveryTest() override { scanfront::InstallBinarizer(nullptr); }

    static scanfront::ScanState& state() { return scanfront::CurrentScanState(); }
};

TEST_F(PageDeliveryTest, TheMessageIsTheProcessWideRegisteredName) {
    // Registering one name twice has to give one number, which is how a receiver that registers
    // the name itself recognises the message.
    EXPECT_EQ(scanfront::PageMessage(), platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE"));
    EXPECT_GE(scanfront::PageMessage(), platform::kFirstRegisteredMessage);
}

TEST_F(PageDeliveryTest, EachRunEndSendsItsOneCodeAndAnswersTheAgreeingResult) {
    const struct {
        scanfront::ScanEnd end;
        std::intptr_t code;
        int result;
    } cases[] = {{scanfront::ScanEnd::Done, 2, 1},
                 {scanfront::ScanEnd::Cancelled, 3, 0},
                 {scanfront::ScanEnd::Error, 4, -1}};
    for (const auto& c : cases) {
        // Clearing before each case makes the comparison below prove that exactly one message was
        // sent.
        owner_.messages.clear();
        EXPECT_EQ(scanfront::EndScanRun(state(), c.end), c.result);
        EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{c.code});
    }
}

TEST_F(PageDeliveryTest, FillValuesFollowTheLoopKind) {
    // The fill is dpi / 0.0254 with the fraction dropped: 75 dpi is 2952.76 and gives 2952. The
    // source's user interface ignores the given 300 and takes 400 dpi, which is 15748; the
    // conditions loop falls back to the same value when its resolution is zero or negative.
    const struct {
        const char* name;
        HandOffKind kind;
        int dpi;
        int fill;
    } cases[] = {
        {"source's user interface: 400 dpi", HandOffKind::SourceUi, 300, 15748},
        {"conditions at 300 dpi", HandOffKind::Conditions, 300, 11811},
        {"conditions at 400 dpi", HandOffKind::Conditions, 400, 15748},
        {"conditions at 600 dpi", HandOffKind::Conditions, 600, 23622},
        {"conditions at 75 dpi", HandOffKind::Conditions, 75, 2952},
        {"conditions without a resolution", HandOffKind::Conditions, 0, 15748},
        {"conditions with a negative resolution", HandOffKind::Conditions, -5, 15748},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanfront::FillPelsPerMeter(c.kind, c.dpi), c.fill) << c.name;
    }
}

TEST_F(PageDeliveryTest, TheBinariseDecisionFollowsBitsScanTypePanelAndLoop) {
    // The 1-bit rows are never binarised. With the source's user interface scan type 0 binarises
    // and 2 does not, whatever the panel. With conditions, type 0 binarises too, but for types 1
    // and 2 the panel decides: 1 and 2 keep the page as scanned, while 0 and the out-of-range 7
    // binarise it.
    const struct {
        int bits;
        unsigned scanType;
        int panel;
        HandOffKind kind;
        bool binarise;
    } cases[] = {
        {1, 0, 0, HandOffKind::SourceUi, false},   {1, 0, 0, HandOffKind::Conditions, false},
        {8, 0, 1, HandOffKind::SourceUi, true},    {24, 0, 2, HandOffKind::SourceUi, true},
        {8, 2, 0, HandOffKind::SourceUi, false},   {24, 2, 2, HandOffKind::SourceUi, false},
        {8, 0, 1, HandOffKind::Conditions, true},  {24, 0, 2, HandOffKind::Conditions, true},
        {8, 2, 0, HandOffKind::Conditions, true},  {24, 2, 0, HandOffKind::Conditions, true},
        {8, 2, 1, HandOffKind::Conditions, false}, {24, 2, 2, HandOffKind::Conditions, false},
        {8, 1, 2, HandOffKind::Conditions, false}, {8, 2, 7, HandOffKind::Conditions, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanfront::ShouldBinarize(c.bits, c.scanType, c.panel, c.kind), c.binarise)
            << c.bits << " bits, scan type " << c.scanType << ", panel " << c.panel
            << (c.kind == HandOffKind::SourceUi ? ", source UI" : ", conditions");
    }
}

TEST_F(PageDeliveryTest, APageWithoutAResolutionArrivesWithTheFillValue) {
    const struct {
        const char* name;
        HandOffKind kind;
        int dpi;
        std::int32_t given;
        std::int32_t arrives;
    } cases[] = {
        {"source UI, none", HandOffKind::SourceUi, 0, 0, 15748},
        {"conditions at 200 dpi, none", HandOffKind::Conditions, 200, 0, 7874},
        {"a resolution of its own is kept", HandOffKind::SourceUi, 0, 11811, 11811},
    };
    for (const auto& c : cases) {
        owner_.messages.clear();
        scanfront::HandOffPage(state(), MakePage(1, c.given), {.kind = c.kind, .dpi = c.dpi});
        ASSERT_EQ(owner_.codes(), std::vector<std::intptr_t>{1}) << c.name;
        // Offsets 24 and 28 are the header's horizontal and vertical pixels per metre; both have
        // to be filled.
        EXPECT_EQ(PelsPerMeterOf(owner_.messages[0].lParam, 24), c.arrives) << c.name;
        EXPECT_EQ(PelsPerMeterOf(owner_.messages[0].lParam, 28), c.arrives) << c.name;
        // The page came to the owner in lParam and is the test's to free. The record is dropped
        // right after, as its lParam then points to a freed block.
        GlobalBlockFree(reinterpret_cast<void*>(owner_.messages[0].lParam));
        owner_.messages.clear();
    }
    EXPECT_EQ(FakeBinarization::calls, 0) << "1-bit pages are sent unchanged";
}

TEST_F(PageDeliveryTest, ABinarisedGreyPageComesAfterItsColourPath) {
    FakeBinarization::colourPath = true;
    scanfront::HandOffPage(state(), MakePage(8, 0),
                           {.kind = HandOffKind::Conditions, .dpi = 300, .threshold = -20});
    // The colour path has to come first, so that the owner already has it when the 1-bit page
    // arrives.
    ASSERT_EQ(owner_.codes(), (std::vector<std::intptr_t>{5, 1}));
    EXPECT_EQ(BitCountOf(owner_.messages[1].lParam), 1);
    EXPECT_EQ(FakeBinarization::dpi, 300);
    EXPECT_EQ(FakeBinarization::threshold, -20);
}

TEST_F(PageDeliveryTest, TheSourceUiLoopsBinariseWithTheLibrarysOwnResolutionAndThreshold) {
    // The 300 and 50 given here must not reach the binarizer: it is called with 0 for both, unlike
    // in the conditions loop above, which passes its values on.
    scanfront::HandOffPage(state(), MakePage(24, 0),
                           {.kind = HandOffKind::SourceUi, .dpi = 300, .threshold = 50});
    EXPECT_EQ(owner_.codes(), std::vector<std::intptr_t>{1});
    EXPECT_EQ(FakeBinarization::dpi, 0);
    EXPECT_EQ(FakeBinarization::threshold, 0);
}

TEST_F(PageDeliveryTest, APageWhoseBinarisationFailsIsDeliveredAsScanned) {
    FakeBinarization::result = 0;
    void* page = MakePage(8, 11811);
    scanfront::HandOffPage(state(), page, {.kind = HandOffKind::SourceUi});
    ASSERT_EQ(owner_.codes(), std::vector<std::intptr_t>{1});
    // The very same block is sent, not a copy, so the hand-off must not have freed it when the
    // binarizer answered 0.
    EXPECT_EQ(owner_.messages[0].lParam, reinterpret_cast<std::intptr_t>(page));
    EXPECT_EQ(BitCountOf(owner_.messages[0].lParam), 8);
}

TEST_F(PageDeliveryTest, EachDeliveredPageCountsTheLimitDown) {
    // A limit of 1 goes to 0, the value the limit check stops at, whereas kNoPageLimit must not be
    // counted down or an unlimited run would change its meaning.
    const struct {
        int before;
        int after;
    } cases[] = {{2, 1}, {1, 0}, {scanfront::kNoPageLimit, scanfront::kNoPageLimit}};
    for (const auto& c : cases) {
        state().pageLimit = c.before;
        scanfront::HandOffPage(state(), MakePage(1, 1), {});
        EXPECT_EQ(state().pageLimit, c.after) << c.before;
    }
}

TEST_F(PageDeliveryTest, TheLimitCheckStopsOnlyAtZero) {
    const struct {
        int limit;
        bool stops;
    } cases[] = {{0, true}, {1, false}, {scanfront::kNoPageLimit, false}};
    for (const auto& c : cases) {
        prompts_.prompter.shown.clear();
        state().pageLimit = c.limit;
        // Any value other than 0 would do here; it shows whether the check cleared the count,
        // which it does only when it stops the run.
        state().pagesToScan = 5;
        EXPECT_EQ(scanfront::PageLimitReached(state()), c.stops) << c.limit;
        EXPECT_EQ(state().pagesToScan, c.stops ? 0 : 5) << c.limit;
        // The checks of the prompt below index the first one shown, so cases without a prompt
        // leave here.
        if (!c.stops) {
            EXPECT_TRUE(prompts_.prompter.shown.empty()) << c.limit;
            continue;
        }
        ASSERT_EQ(prompts_.prompter.shown.size(), 1u);
        EXPECT_EQ(prompts_.prompter.shown[0].message.text, "最大登録件数を超えました");
        EXPECT_EQ(prompts_.prompter.shown[0].message.caption, "ｽｷｬﾝ");
        EXPECT_EQ(prompts_.prompter.shown[0].message.icon, platform::PromptIcon::Warning);
    }
    // The check itself prompts and clears the count but sends nothing; a code sent here as well
    // would give the run two ends.
    EXPECT_TRUE(owner_.messages.empty()) << "the caller sends the end code";
}

}  // namespace
