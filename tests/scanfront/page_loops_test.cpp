// The page loops over the TWAIN library and the fake manager: for each way a
// run can end, the pages reach the owner in order and exactly one end code
// closes the run, agreeing with the loop's result, and the source is closed.
#include "scanfront/page_loops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scanfront/device_workarounds.h"
#include "scanfront/scan_texts.h"
#include "tests/scanfront/fake_source_fixture.h"
#include "tests/twainport/fake_dsm/fake_dsm_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/twain_port.h"

namespace {

using scanfront::ScanMsgCancelled;
using scanfront::ScanMsgColorPath;
using scanfront::ScanMsgDone;
using scanfront::ScanMsgError;
using scanfront::ScanMsgPage;
using Codes = std::vector<std::intptr_t>;

// Kept short for the tables below, where the end codes stand as plain numbers: 2 for done, 3 for
// cancelled and 4 for an error.
constexpr std::intptr_t P = ScanMsgPage;

// What the manager does during a run.
struct Script {
    int pages = 3;  // pages of each opening
    // A negative limit stands for none; 0 means that no page may be delivered at all.
    int limit = -1;
    // Runs last in Prepare, just before the scan, so it can override what Prepare scripted.
    std::function<void()> before;
    std::function<void(int page)> afterPage;
};

// Scripts run after a page: the next transfer, opening or wait answers so.
std::function<void(int)> NextTransferAnswers(int page, TW_UINT16 returnCode) {
    // The script runs while the owner is being sent the page, before the loop asks for more, so
    // the queued answer meets the transfer after that page. Pages count upwards from 1, so it is
    // queued once in a run. The parameters are captured by value because the script outlives this
    // call.
    return [=](int sent) {
        if (sent == page) FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, returnCode);
    };
}

std::function<void(int)> NextOpeningFails(int page) {
    // This bites only where the loop opens the source again after the page; for a source kept open
    // the answer would stay queued.
    return [=](int sent) {
        if (sent == page) FakeDsmQueueReturn(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE);
    };
}

std::function<void(int)> SourceAsksToCloseAfter(int page) {
    return [=](int sent) {
        if (sent != page) return;
        // The queued event is for a loop that waits on the source it has already enabled, the
        // enable event for one that enables the source again for the next page.
        FakeDsmQueueEvent(MSG_CLOSEDSREQ);
        FakeDsmSetEnableEvent(MSG_CLOSEDSREQ);
    };
}

void OpeningFails() {
    FakeDsmQueueReturn(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE);
}

// Attempts are counted, not successes: the case whose only opening fails still expects 1.
int Openings() {
    int count = 0;
    for (const FakeDsmCall& call : FakeDsmCalls())
        count += call.dat == DAT_IDENTITY && call.msg == MSG_OPENDS ? 1 : 0;
    return count;
}

class PageLoopsTest : public scanfront_testing::FakeSourceTest {
protected:
    // With scan type 2 the source's user interface delivers grey pages as scanned; the tests about
    // binarisation set 0 themselves.
    PageLoopsTest() { state().scanType = 2; }

    static scanfront::ScanState& state() { return scanfront::CurrentScanState(); }

    // A test that resets the manager has to do so before this call, or the pages scripted here are
    // lost. Setting the script also starts its page count at 1 again, so the same fixture can go
    // through many runs.
    void Prepare(const Script& script) {
        ScriptPages(script.pages);
        state().pageLimit = script.limit;
        scripted_.SetScript(script.afterPage);
        if (script.before) script.before();
    }

    // The run as the owner saw it: its codes, exactly one end code last, a
    // colour path only right before a page, the source closed afterwards.
    Codes ExpectOneRun() const {
        const Codes codes = owner_.codes();
        int ends = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == ScanMsgColorPath) {
                // The size is tested first, so a colour path as the very last code fails the check
                // instead of reading past the end.
                EXPECT_TRUE(i + 1 < codes.size() && codes[i + 1] == P) << "colour path at " << i;
            }
            if (codes[i] == ScanMsgDone || codes[i] == ScanMsgCancelled || codes[i] == ScanMsgError)
                ++ends;
        }
        // No codes at all is accepted here; a case that expects some fails when the caller
        // compares the returned list.
        EXPECT_EQ(ends, codes.empty() ? 0 : 1);
        // In TWAIN's numbering state 4 is an open source and state 3 only an open manager, so
        // anything below 4 means the source was closed.
        EXPECT_LT(FakeDsmState(), 4) << "a source is left open";
        return codes;
    }

    // The end code the loop's result goes with.
    static std::intptr_t EndCodeOf(int result) {
        // This relies on the three results 1, 0 and -1; whatever is neither 1 nor 0 counts as an
        // error.
        return result == 1 ? ScanMsgDone : result == 0 ? ScanMsgCancelled : ScanMsgError;
    }

    std::vector<std::string> Messages() const { return prompts_.prompter.texts(); }
};

TEST_F(PageLoopsTest, SourceUserInterfaceLoopEndsEveryRunWithOneCode) {
    struct Case {
        const char* name;
        const char* source;
        // A positive mode is the number of pages wanted; with -1 and -100 the run goes on until
        // something else ends it.
        int mode;
        Script script;
        Codes codes;
        int result;
        // Openings tell apart three kinds of source: opened once, reopened before every page, and
        // opened for each page.
        int openings;
    };
    // The source reopened before every page takes 1 + 2 = 3 openings for two pages; when the
    // opening after page 1 fails, that is already the third attempt. The source opened per page
    // has one page in each opening, so mode 3 takes three openings, but mode -100 stops after the
    // first. There a limit of 1 still shows two openings, since the second comes before the limit
    // ends the run. With a limit of 0 the source is not opened at all.
    const Case cases[] = {
        {"until the source has no more", "Flatbed", -100, {}, {P, P, P, 2}, 1, 1},
        {"one page though more are pending", "Flatbed", 1, {}, {P, 2}, 1, 1},
        {"two pages counted", "Flatbed", 2, {}, {P, P, 2}, 1, 1},
        {"until the source asks to close",
         "Flatbed",
         -1,
         {2, -1, {}, SourceAsksToCloseAfter(2)},
         {P, P, 2},
         1,
         1},
        {"cancelled",
         "Flatbed",
         -1,
         {3, -1, {}, NextTransferAnswers(1, TWRC_CANCEL)},
         {P, 3},
         0,
         1},
        {"transfer fails",
         "Flatbed",
         -1,
         {3, -1, {}, NextTransferAnswers(1, TWRC_FAILURE)},
         {P, 4},
         -1,
         1},
        {"opening fails", "Flatbed", -1, {3, -1, OpeningFails}, {4}, -1, 1},
        {"no page left to deliver", "Flatbed", -1, {3, 0}, {3}, 0, 0},
        {"page limit reached in the run", "Flatbed", -100, {5, 2}, {P, P, 3}, 0, 1},
        {"reopened before every page", "Lexmark X1100", 2, {}, {P, P, 2}, 1, 3},
        {"reopening fails", "Lexmark X1100", 2, {3, -1, {}, NextOpeningFails(1)}, {P, 4}, -1, 3},
        {"opened for every page", "Q-Scan V1.1", 3, {1}, {P, P, P, 2}, 1, 3},
        {"opened for the page until the source has no more",
         "Q-Scan V1.1",
         -100,
         {1},
         {P, 2},
         1,
         1},
        {"opening for a page fails",
         "Q-Scan V1.1",
         3,
         {1, -1, {}, NextOpeningFails(1)},
         {P, 4},
         -1,
         2},
        {"page limit with the source opened for it", "Q-Scan V1.1", 3, {1, 1}, {P, 3}, 0, 2},
        {"cancelled with the source opened for it",
         "Q-Scan V1.1",
         3,
         {1, -1, {}, NextTransferAnswers(1, TWRC_CANCEL)},
         {P, 3},
         0,
         2},
        {"source opened for it asks to close",
         "Q-Scan V1.1",
         3,
         {1, -1, {}, SourceAsksToCloseAfter(1)},
         {P, 2},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset drops answers the previous case left queued and empties the call log that
        // Openings counts; it also drops the sources, so the case's own is added again.
        FakeDsmReset();
        FakeDsmAddSource(c.source, "Maker", "Family");
        owner_.messages.clear();
        prompts_.prompter.shown.clear();
        Prepare(c.script);
        const int result = scanfront::ScanWithSourceUi(owner(), nullptr, c.source, c.mode, 15);
        EXPECT_EQ(ExpectOneRun(), c.codes);
        EXPECT_EQ(result, c.result);
        // Ties the last message to the returned result, so the owner and the caller can never be
        // told different things about one run.
        EXPECT_EQ(owner_.codes().back(), EndCodeOf(result));
        EXPECT_EQ(Openings(), c.openings);
        // Each case with a limit of 0 or more is built to run into it, so the limit alone tells
        // whether the prompt is due.
        const bool limitShown = c.script.limit >= 0;
        EXPECT_EQ(Messages().size() == 1 && Messages()[0] == scanfront::kPageLimitText, limitShown);
    }
}

TEST_F(PageLoopsTest, OnePageAsksTheSourceForOnePage) {
    // Three pages are ready, so it is the count set on the source that holds the run to one.
    ScriptPages(3);
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    scanfront::ScanWithSourceUi(owner(), nullptr, "Flatbed", 1, 15);
    std::vector<TW_UINT32> counts;
    for (const FakeDsmCall& call : FakeDsmCalls()) {
        if (call.dat == DAT_CAPABILITY && call.msg == MSG_SET && call.cap == CAP_XFERCOUNT)
            counts.push_back(call.item);
    }
    // Comparing the whole list also proves that the count is set once and not changed later in the
    // run.
    EXPECT_EQ(counts, std::vector<TW_UINT32>{1});
}

// This loop takes the source, the mode and the number of pages from the scan state and not from
// arguments, so each case fills them in before the call. The ends and their codes are those of the
// loop above.
TEST_F(PageLoopsTest, FallBackLoopEndsEveryRunWithOneCode) {
    struct Case {
        const char* name;
        int mode;
        int pagesToScan;
        Script script;
        Codes codes;
        int result;
    };
    const Case cases[] = {
        {"until the source has no more", -100, -1, {}, {P, P, P, 2}, 1},
        {"until the source asks to close",
         -1,
         -1,
         {2, -1, {}, SourceAsksToCloseAfter(2)},
         {P, P, 2},
         1},
        {"one page", 1, 1, {}, {P, 2}, 1},
        {"cancelled", -1, -1, {3, -1, {}, NextTransferAnswers(2, TWRC_CANCEL)}, {P, P, 3}, 0},
        {"opening fails", -1, -1, {3, -1, OpeningFails}, {4}, -1},
        {"page limit", -100, -1, {3, 1}, {P, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        owner_.messages.clear();
        Prepare(c.script);
        state().sourceName = "Flatbed";
        state().mode = c.mode;
        // -1 leaves the number of pages open; the one-page case sets both this and the mode to 1.
        state().pagesToScan = c.pagesToScan;
        const int result = scanfront::ScanWithOwnDialogFallBack(owner(), nullptr, 15);
        EXPECT_EQ(ExpectOneRun(), c.codes);
        EXPECT_EQ(result, c.result);
    }
}

// A cancel before any data is not taken as a cancel by the loop that opens
// the source for every page: it ends the run as an error.
TEST_F(PageLoopsTest, CancelBeforeDataEndsThePageByPageLoopAsAnError) {
    constexpr const char* kSource = "EPSON GT-9800";
    FakeDsmAddSource(kSource, "Maker", "Family");
    ScriptPages(1);
    // The source has no native-transfer flag here, so its page is scripted as a memory strip. The
    // strip is ready, but the cancel queued below answers the first memory transfer before it can
    // arrive.
    const std::vector<unsigned char> strip(8, 0);
    FakeDsmAddStrip(8, 1, strip.data(), 8, 0);
    FakeDsmSetMemoryBuffer(8, 64, 64);
    FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWRC_CANCEL);
    state().sourceName = kSource;
    state().pagesToScan = -1;
    // The result is -1 and not 0, and the owner gets code 4, so it sees an error where other loops
    // report a cancel.
    EXPECT_EQ(scanfront::ScanPageByPage(owner(), nullptr, 15, 0x91), -1);
    EXPECT_EQ(ExpectOneRun(), Codes{4});
}

class ImmediateScanTest : public PageLoopsTest {
protected:
    // What a fresh test of the source finds: every pixel type, brightness,
    // threshold and contrast.
    static void ScriptAdjustments() {
        // A fresh test asks the source again, so these have to be scripted even though the saved
        // state already has ranges.
        const TW_UINT32 types[] = {TWPT_BW, TWPT_GRAY, TWPT_RGB};
        FakeDsmCapEnumeration(ICAP_PIXELTYPE, TWTY_UINT16, types, 3, 1);
        for (const TW_UINT16 cap : {ICAP_BRIGHTNESS, ICAP_THRESHOLD, ICAP_CONTRAST}) {
            FakeDsmCapRange(cap, TWTY_FIX32, Fix(-100), Fix(100), Fix(1), Fix(0));
        }
    }

    static TW_UINT32 Fix(double value) { return twainport::ToItem(TWTY_FIX32, value); }

    // The source with a feeder that holds paper or not, its state the scan
    // state's and the library's current one, transferring natively.
    void OpenWith(bool paper, int feederChoice, int pagesToScan,
                  const std::string& source = scanfront_testing::kFakeSource) {
        // The reset comes first because it wipes the units, feeder and sources scripted so far,
        // those of the fixture's constructor included. For the same reason a test calls Prepare
        // after OpenWith and not before.
        FakeDsmReset();
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        ScriptFeeder(paper);
        ScriptAdjustments();
        twainport::TwainTestState saved = scanfront_testing::PlainState(source);
        // Without this flag the page would be asked for as a memory transfer, and the native image
        // that ScriptPages sets would not be used.
        saved.flags0 = twainport::kAlwaysNativeTransfer;
        AddSource(saved);
        state().sourceName = source;
        state().mode = -100;
        state().pagesToScan = pagesToScan;
        state().feederChoice = feederChoice;
        // A failure here leaves only this helper; the test itself goes on.
        ASSERT_EQ(TestTwain(nullptr, source.c_str(), &state().testState, 2), 1);
    }

    // How often the source was opened.
    static int Openings() {
        // Within this fixture the name hides the free function above. The count starts at the
        // reset in OpenWith.
        int count = 0;
        for (const FakeDsmCall& call : FakeDsmCalls())
            count += call.dg == DG_CONTROL && call.dat == DAT_IDENTITY && call.msg == MSG_OPENDS;
        return count;
    }
};

// The immediate scan sends no end code itself: its result tells its caller
// which one ends the run.
TEST_F(ImmediateScanTest, EveryWayTheRunEndsGivesItsPagesAndResult) {
    using scanfront::kImmediateCancelled;
    using scanfront::kImmediateDone;
    using scanfront::kImmediateError;
    struct Case {
        const char* name;
        bool paper;
        int feederChoice;
        int pagesToScan;
        Script script;
        Codes codes;
        int result;
        // The prompts in full, so a case with an empty list also proves that the user was shown
        // nothing.
        std::vector<std::string> messages;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> limit{scanfront::kPageLimitText};
    // A feeder without paper and a failing opening each prompt and send no page. A source that
    // asks to close as soon as it is enabled sends none either, yet counts as done. With five
    // sheets and a limit of 2 the third sheet is not delivered, the limit is prompted and the run
    // counts as cancelled. The codes hold pages only.
    const Case cases[] = {
        {"the feeder until it is empty", true, 1, -1, {}, {P, P, P}, kImmediateDone, none},
        {"one page from a loaded feeder", true, 1, 1, {}, {P}, kImmediateDone, none},
        {"one page without the feeder", true, -1, -1, {}, {P}, kImmediateDone, none},
        {"feeder without paper",
         false,
         1,
         -1,
         {},
         {},
         kImmediateError,
         {scanfront::kNoFeederPaperText}},
        {"opening fails",
         true,
         1,
         -1,
         {3, -1, OpeningFails},
         {},
         kImmediateError,
         {"TWAINにアクセスできません"}},
        {"cancelled",
         true,
         1,
         -1,
         {3, -1, {}, NextTransferAnswers(1, TWRC_CANCEL)},
         {P},
         kImmediateCancelled,
         none},
        {"source asks to close",
         true,
         1,
         -1,
         {3, -1, [] { FakeDsmSetEnableEvent(MSG_CLOSEDSREQ); }},
         {},
         kImmediateDone,
         none},
        {"page limit of 2 with five sheets",
         true,
         1,
         -1,
         {5, 2},
         {P, P},
         kImmediateCancelled,
         limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.paper, c.feederChoice, c.pagesToScan);
        owner_.messages.clear();
        prompts_.prompter.shown.clear();
        // This has to follow OpenWith, whose reset would discard the pages and the queued answers.
        Prepare(c.script);
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), c.result);
        EXPECT_EQ(owner_.codes(), c.codes);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_LT(FakeDsmState(), 4) << "a source is left open";
    }
}

// The first page stays delivered although the run fails at the second transfer. Unlike a cancel at
// the same point, which gives kImmediateCancelled, this gives kImmediateError, so the caller can
// tell the two apart.
TEST_F(ImmediateScanTest, TransferFailureIsAnError) {
    OpenWith(true, 1, -1);
    Prepare({3, -1, {}, NextTransferAnswers(1, TWRC_FAILURE)});
    EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateError);
    EXPECT_EQ(owner_.codes(), Codes{P});
}

// Leaves both outputs untouched, so the caller has nothing but the scanned page to deliver.
int FailingBinarizer(void**, void*, int, int, int, void**) {
    return 0;
}

// A page whose binarisation fails reaches the owner as scanned rather than
// being lost while the run reports success.
TEST_F(ImmediateScanTest, APageWhoseBinarisationFailsIsDeliveredAsScanned) {
    scanfront::InstallBinarizer(&FailingBinarizer);
    // Scan type 0 asks for binarisation in both loops; with another type the failing binarizer
    // might not be called and the test would prove nothing.
    state().scanType = 0;
    OpenWith(true, -1, -1);
    Prepare({1});
    EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
    // The second half repeats the run through the source's user interface. The owner's messages
    // are not cleared in between, so the list below holds both runs: a page without an end code
    // from the immediate scan, then a page and its end code.
    FakeDsmReset();
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    Prepare({1});
    EXPECT_EQ(scanfront::ScanWithSourceUi(owner(), nullptr, "Flatbed", -100, 15), 1);
    // Uninstalled before the ASSERT, which could leave the test early and keep the failing
    // binarizer in force for later tests.
    scanfront::InstallBinarizer(nullptr);
    ASSERT_EQ(owner_.codes(), (Codes{P, P, ScanMsgDone}));
    EXPECT_EQ(scanfront_testing::BitCountOf(owner_.messages[0].lParam), 8);
    EXPECT_EQ(scanfront_testing::BitCountOf(owner_.messages[1].lParam), 8);
}

// With scan type 0 a grey page arrives binarised.
TEST_F(ImmediateScanTest, GreyPagesArriveBinarised) {
    // No binarizer is installed here, so the grey 8-bit page goes through the one the library uses
    // by itself and has to come out with 1 bit.
    state().scanType = 0;
    OpenWith(true, -1, -1);
    Prepare({1});
    EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
    ASSERT_EQ(owner_.codes(), Codes{P});
    EXPECT_EQ(scanfront_testing::BitCountOf(owner_.messages[0].lParam), 1);
}

// Records the hooks of the device workarounds as the loops call them, with
// the plain behaviour: "B" before a scan, "A" after a page, with the kind;
// "R" and the transfer result the retry step is given.
class RecordingWorkarounds final : public scanfront::DeviceWorkarounds {
public:
    // The object has to live until the scan returns, and only one can be in force at a time,
    // because the destructor uninstalls whichever is installed.
    RecordingWorkarounds() { scanfront::InstallDeviceWorkarounds(this); }
    ~RecordingWorkarounds() override { scanfront::InstallDeviceWorkarounds(nullptr); }

    // This hook and AfterPage only record. The base class is not called, so a source that they
    // would reopen stays as it is while the recorder is installed.
    void BeforeScan(scanfront::ScanState&, const scanfront::WorkaroundStep& step) override {
        Add("B", step);
    }
    void AfterPage(scanfront::ScanState&, const scanfront::WorkaroundStep& step) override {
        Add("A", step);
    }
    int RetryTransfer(scanfront::ScanState& state, int result,
                      const scanfront::TransferCall& call) override {
        // Notes the result the step is given, before the base class decides on a retry. A retry
        // that succeeds therefore still shows as "R-10".
        calls += (calls.empty() ? "R" : " R") + std::to_string(result);
        return DeviceWorkarounds::RetryTransfer(state, result, call);
    }

    std::string calls;

private:
    // The kind, and for the immediate scan the resolution it set.
    void Add(const char* hook, const scanfront::WorkaroundStep& step) {
        if (!calls.empty()) calls += ' ';
        calls += hook + std::to_string(static_cast<int>(step.kind));
        // Only the immediate scan adds its resolution: a before-scan call of kind 5 at 400 dpi
        // reads "B5@400", one of kind 0 just "B0".
        if (step.kind == scanfront::WorkaroundKind::Immediate)
            calls += "@" + std::to_string(step.dpi);
    }
};

TEST_F(PageLoopsTest, TheLoopsCallTheWorkaroundHooksOfTheirKind) {
    RecordingWorkarounds hooks;
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    Prepare({});
    scanfront::ScanWithSourceUi(owner(), nullptr, "Flatbed", 2, 15);
    // One call before the whole scan, then one after each of the two pages.
    EXPECT_EQ(hooks.calls, "B0 A1 A1");

    hooks.calls.clear();
    Prepare({});
    state().sourceName = "Flatbed";
    scanfront::ScanWithOwnDialogFallBack(owner(), nullptr, 15);
    // Here the first call comes only after a page, and each after-page call is followed by the one
    // that prepares the next scan.
    EXPECT_EQ(hooks.calls, "A2 B2 A2 B2");
}

// A cancel before any data (which the TWAIN library reports only for that
// source) is read again once for the one source that needs it, and is a
// cancel at the second time and for every other source.
TEST_F(ImmediateScanTest, ACancelBeforeDataIsRetriedOnlyForItsSource) {
    struct Case {
        const char* source;
        int cancels;
        int result;
        size_t pages;
        const char* hooks;
    };
    // One cancel at the first source shows as -10, is read again and gives its page. With two
    // cancels the second read is cancelled as well, so there is no page and no further retry. The
    // longer and the shorter name get -1 from the library and end at once. The other two hooks are
    // called even when the run is cancelled.
    const Case cases[] = {
        {"EPSON GT-9800", 1, scanfront::kImmediateDone, 1, "R-10 A5@400 B5@400"},
        {"EPSON GT-9800", 2, scanfront::kImmediateCancelled, 0, "R-10 A5@400 B5@400"},
        {"EPSON GT-9800 II", 1, scanfront::kImmediateCancelled, 0, "R-1 A5@400 B5@400"},
        {"EPSON GT-980", 1, scanfront::kImmediateCancelled, 0, "R-1 A5@400 B5@400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " x" + std::to_string(c.cancels));
        // A new recorder for each case, so its list starts empty.
        RecordingWorkarounds hooks;
        OpenWith(true, -1, 1);
        // OpenWith has set up the default source for native transfer. The case's source is added
        // without that flag and made current by the test below, so that its page comes by memory
        // transfer, the kind the queued cancels answer.
        AddSource(scanfront_testing::PlainState(c.source));
        state().sourceName = c.source;
        ASSERT_EQ(TestTwain(nullptr, c.source, &state().testState, 2), 1);
        // Messages of earlier cases stay in the list, so pages are counted as a difference.
        const size_t before = owner_.messages.size();
        ScriptPages(1);
        const std::vector<unsigned char> strip(8, 0);
        FakeDsmAddStrip(8, 1, strip.data(), 8, 0);
        FakeDsmSetMemoryBuffer(8, 64, 64);
        for (int i = 0; i < c.cancels; ++i)
            FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWRC_CANCEL);
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), c.result);
        EXPECT_EQ(hooks.calls, c.hooks);
        EXPECT_EQ(owner_.messages.size() - before, c.pages);
    }
}

// The source that is reopened after every page gets the feeder off and the
// scan's conditions again each time; a longer or shorter name is left alone.
TEST_F(ImmediateScanTest, TheAfterPageSourceIsReopenedAfterEveryPage) {
    struct Case {
        const char* source;
        // Two pages take 1 + 2 = 3 openings when the source is reopened after each, the last one
        // included; for the near names the first opening serves both pages.
        int openings;
    };
    for (const Case& c :
         {Case{"MultiReader 650U", 3}, Case{"MultiReader 650U2", 1}, Case{"MultiReader 650", 1}}) {
        SCOPED_TRACE(c.source);
        OpenWith(true, 1, 2, c.source);
        const size_t before = owner_.messages.size();
        Prepare({2});
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
        EXPECT_EQ(owner_.messages.size() - before, 2u);
        EXPECT_EQ(Openings(), c.openings);
        if (c.openings > 1) {
            const std::string settings = SourceSettings();
            // What one reopening sends, in order. The leading space keeps the match from starting
            // inside another setting.
            const std::string again = " adf0 area dpi400 px1";
            const size_t first = settings.find(again);
            ASSERT_NE(first, std::string::npos) << settings;
            // Taking everything from the first match to the end proves two full repeats with
            // nothing missing between them and nothing sent after them.
            EXPECT_EQ(settings.substr(first), again + again) << settings;
        }
    }
}

// Another source is never retried, whatever its transfer answers.
TEST(RetryTransferTest, OnlyTheWholeNameIsRetried) {
    scanfront::ScanState state;
    // This test has no fixture to start from, so it empties the call log itself; the check for no
    // calls depends on it.
    FakeDsmReset();
    for (const char* source : {"EPSON GT-9800 II", "EPSON GT-980", "Flatbed"}) {
        SCOPED_TRACE(source);
        state.sourceName = source;
        void* page = nullptr;
        scanfront::DeviceWorkarounds plain;
        // For these names a cancel before data is turned from -10 into -1, while another result
        // such as 2 is handed back unchanged.
        EXPECT_EQ(plain.RetryTransfer(state, -10, {nullptr, &page, 0}), -1);
        EXPECT_EQ(plain.RetryTransfer(state, 2, {nullptr, &page, 0}), 2);
        EXPECT_TRUE(FakeDsmCalls().empty()) << "no transfer asked for";
    }
}

// The source reopened before a scan is reopened only when the feeder is not
// in force.
TEST_F(ImmediateScanTest, TheBeforeScanSourceIsReopenedOnlyWithoutTheFeeder) {
    struct Case {
        const char* source;
        int feederChoice;
        int openings;
    };
    // Without the feeder the source is opened once and then again before the scan, which makes 2.
    // With feeder choice 1 the same source is left open, and so are sources whose names only begin
    // alike.
    const Case cases[] = {
        {"EPSON TWAIN Pro(32-bit)", -1, 2},
        {"EPSON TWAIN Pro(32-bit)", 1, 1},
        {"EPSON TWAIN Pro(32-bit)2", -1, 1},
        {"EPSON TWAIN Pro", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " feeder " + std::to_string(c.feederChoice));
        OpenWith(true, c.feederChoice, 1, c.source);
        const size_t before = owner_.messages.size();
        Prepare({1});
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
        EXPECT_EQ(owner_.messages.size() - before, 1u);
        EXPECT_EQ(Openings(), c.openings);
    }
}

// The immediate scan tests the open source afresh: a maximum area it finds
// becomes the scan area, unless the state keeps its own or none is found.
TEST_F(ImmediateScanTest, AFreshTestsMaximumAreaBecomesTheScanArea) {
    struct Case {
        const char* name;
        bool physicalSize;
        std::uint32_t flags4;
        TwainPortRect expected;
    };
    const TwainPortRect before{0, 0, 1234, 2345};
    // Sizes come in inches and the area is in tenths of a millimetre: 8 * 254 = 2032 and 10 * 254
    // = 2540. With 0x800 set, the same size is found but the state's own area stays.
    const Case cases[] = {
        {"the source's area", true, 0, {0, 0, 2032, 2540}},
        {"kept by the state", true, 0x800, before},
        {"none found", false, 0, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(true, -1, 1);
        // Scripted after OpenWith, so only the test made during the scan can find the size.
        if (c.physicalSize) {
            FakeDsmCapOneValue(ICAP_PHYSICALWIDTH, TWTY_FIX32, Fix(8));
            FakeDsmCapOneValue(ICAP_PHYSICALHEIGHT, TWTY_FIX32, Fix(10));
        }
        Prepare({1});
        // Set after OpenWith, which fills testState anew and would overwrite the flag.
        state().testState.flags4 |= c.flags4;
        state().scanArea = before;
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
        const TwainPortRect area = state().scanArea;
        EXPECT_EQ(area.left, c.expected.left);
        EXPECT_EQ(area.top, c.expected.top);
        EXPECT_EQ(area.right, c.expected.right);
        EXPECT_EQ(area.bottom, c.expected.bottom);
    }
}

// Saved conditions that are missing or junk read as their defaults; a huge
// resolution goes to the source, which may refuse it.
TEST_F(ImmediateScanTest, SavedConditionsThatAreJunkReadAsTheirDefaults) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> saved;
        std::string settings;
    };
    // The defaults are 400 dpi and pixel type 1 without adjustments. For 99999 dpi the setting
    // ends at the top of TW_FIX32, 32767 + 65535 / 65536, which rounds to 32768. The grey case
    // adds the adjustments: the saved -64 lands about a quarter of the way up 0..255, at 63, while
    // threshold and contrast sit in the middle of their ranges at 127 and 0.
    const Case cases[] = {
        {"nothing saved", {}, "dpi400 area adf0 px1"},
        {"junk",
         {{"SCAN DPI", "0"},
          {"NOUDO", "abc"},
          {"NOUDO COMBOX INDEX", "99"},
          {"SCANTYPE COMBOX INDEX", "-1"}},
         "dpi400 area adf0 px1"},
        {"huge resolution", {{"SCAN DPI", "99999"}}, "dpi32768 area adf0 px1"},
        {"grey",
         {{"SCANTYPE COMBOX INDEX", "1"}, {"NOUDO", "-64"}},
         "dpi400 area adf0 px1 B63 T127 C0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(true, -1, 1);
        // Removes what the previous case saved, so a key the case does not list is really missing.
        std::filesystem::remove(Settings().file());
        for (const auto& [key, value] : c.saved)
            Settings().Write(scanfront::kCtlPanelSection, key, value);
        Prepare({1});
        EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
        EXPECT_EQ(SourceSettings(), c.settings);
    }
}

// A page that comes without a resolution gets the loop's: 400 dpi from the
// source's own dialog, the resolution set on the source in the immediate
// scan.
TEST_F(ImmediateScanTest, APageWithoutResolutionGetsTheLoopsResolution) {
    // Passed as `before`, so it runs after Prepare has scripted its page at 300 dpi and replaces
    // that image info with one whose resolutions stay zero.
    const auto withoutResolution = [] {
        ScriptPages(1);
        TW_IMAGEINFO info{};
        info.ImageWidth = 8;
        info.ImageLength = 2;
        info.BitsPerPixel = 8;
        info.PixelType = TWPT_GRAY;
        FakeDsmSetImageInfo(&info);
    };
    OpenWith(true, -1, 1);
    // This affects the first run only: the second goes through the source's user interface, which
    // fills in 400 dpi whatever is saved.
    Settings().Write(scanfront::kCtlPanelSection, scanfront::kScanDpiKey, "300");
    Prepare({1, -1, withoutResolution});
    EXPECT_EQ(scanfront::ScanWithSavedConditions(owner(), nullptr), scanfront::kImmediateDone);
    FakeDsmReset();
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    Prepare({1, -1, withoutResolution});
    EXPECT_EQ(scanfront::ScanWithSourceUi(owner(), nullptr, "Flatbed", -100, 15), 1);
    ASSERT_EQ(owner_.codes(), (Codes{P, P, ScanMsgDone}));
    // 300 / 0.0254 gives 11811 for the immediate scan and 400 / 0.0254 gives 15748 for the other;
    // one check reads the horizontal field, the other the vertical.
    EXPECT_EQ(scanfront_testing::PelsPerMeterOf(owner_.messages[0].lParam, 24), 11811);
    EXPECT_EQ(scanfront_testing::PelsPerMeterOf(owner_.messages[1].lParam, 28), 15748);
}

}  // namespace
