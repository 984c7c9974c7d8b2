/*
 * Takes a connection through listing, opening, aborting and closing sources and checks after the
 * steps that its flags agree with the state the fake manager reports. The states run from 2,
 * manager loaded but closed, over 3, manager open, 4, source open, and 5, source enabled, to 6,
 * transfer ready. Failures are queued as one-time answers, so the same call can fail once and
 * succeed when repeated. Several tests use this to show that a second close completes what the
 * first left open.
 */
#include "twainport/twain_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "tests/twainport/connection_fixture.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using twainport_testing::ConnectionTest;

// Expected for each failed opening, whichever step failed.
const std::string kNoAccess = "TWAINにアクセスできません";

// The names of a source list block, and whether it ends with an empty name
// inside the block.
std::vector<std::string> NamesOf(void* block, bool& terminated) {
    const auto* data = static_cast<const char*>(GlobalBlockData(block));
    const size_t size = GlobalBlockSize(block);
    std::vector<std::string> names;
    size_t at = 0;
    terminated = false;
    while (at < size) {
        // The length is limited to what is left of the block. A last name without a terminator
        // then moves the position past the end, and the loop stops with terminated still false.
        const size_t length = strnlen(data + at, size - at);
        if (length == 0) {
            terminated = true;
            break;
        }
        names.emplace_back(data + at, length);
        at += length + 1;
    }
    return names;
}

class TwainSessionTest : public ConnectionTest {
protected:
    // Opens a source and brings it to a transfer ready for its page.
    void OpenEnabledWithTransferReady() {
        ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
        ASSERT_TRUE(connection_->Enable());
        TW_EVENT event{};
        // Fetching the event moves the fake manager to state 6.
        ASSERT_EQ(connection_->CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event),
                  TWRC_DSEVENT);
        // The event was fetched directly from the source, so the connection has to be told of the
        // transfer; otherwise its flags would stay one state behind the manager.
        connection_->setTransferPending();
    }
};

TEST_F(TwainSessionTest, TheSourceListHoldsAtMost115NamesAndFailuresHandNothingOver) {
    // A TWAIN product name has 34 bytes, so this one fills it and leaves no room for the
    // terminator.
    const std::string unterminated(34, 'u');
    struct Case {
        const char* name;
        std::vector<std::string> sources;
        bool failingNext;  // the first GETNEXT answers failure
        int expected;
        std::vector<std::string> listed;
    };
    std::vector<std::string> many;
    for (int i = 0; i < 120; ++i)
        many.push_back("Source " + std::to_string(i));
    // "Source 0" to "Source 114" are kept; the last five of the 120 are dropped without an error.
    const std::vector<std::string> first115(many.begin(), many.begin() + 115);
    const std::vector<Case> cases = {
        {"no sources: the first name fails", {}, false, -1, {}},
        {"two sources", {"Flatbed", "Feeder"}, false, 2, {"Flatbed", "Feeder"}},
        {"the list stops at a failing next name", {"A", "B", "C"}, true, 1, {"A"}},
        {"more than 115 sources", many, false, 115, first115},
        {"a name without terminator", {unterminated}, false, 1, {unterminated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        for (const std::string& source : c.sources)
            FakeDsmAddSource(source.c_str(), "Maker", "Family");
        // The failure meets the search for the second name, so the list keeps "A" and the call
        // still counts as a success with 1.
        if (c.failingNext) FakeDsmQueueReturn(DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, TWRC_FAILURE);
        void* list = nullptr;
        EXPECT_EQ(twainport::GetTwainSource(*connection_, parent(), &list), c.expected);
        // Takes the block over at once, so it is freed on each way out of the case, including the
        // continue and a failed assertion.
        const platform::UniqueGlobalBlock owned(list);
        EXPECT_EQ(FakeDsmState(), 2) << "the manager is closed again";
        ExpectFlagsInStepWithTheManager();
        if (c.expected < 0) {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        // The size does not depend on the number of names. Even 115 names of 34 characters with
        // their terminators need just 115 * 35 = 4025 bytes, which leaves room for the closing
        // empty name.
        EXPECT_EQ(GlobalBlockSize(list), 6400u);
        bool terminated = false;
        EXPECT_EQ(NamesOf(list, terminated), c.listed);
        EXPECT_TRUE(terminated);
    }
}

// Missing arguments are refused before the manager is called at all. With a source open, the
// refusal leaves both the list pointer and the source as they were.
TEST_F(TwainSessionTest, TheSourceListIsRefusedWithoutArgumentsOrWhileASourceIsOpen) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    void* list = nullptr;
    EXPECT_EQ(twainport::GetTwainSource(*connection_, nullptr, &list), -1);
    EXPECT_EQ(twainport::GetTwainSource(*connection_, parent(), nullptr), -1);
    EXPECT_EQ(FakeDsmCallCount(), 0u);
    ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
    EXPECT_EQ(twainport::GetTwainSource(*connection_, parent(), &list), -1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(FakeDsmState(), 4);
}

TEST_F(TwainSessionTest, AManagerThatRefusesToCloseAfterListingStaysOpenAndLoaded) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    // Listing succeeds even so: the names are handed over with 1, while the manager stays in state
    // 3. The answer is used up by then, so the later CloseTwain gets through.
    FakeDsmQueueReturn(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_FAILURE);
    void* list = nullptr;
    EXPECT_EQ(twainport::GetTwainSource(*connection_, parent(), &list), 1);
    GlobalBlockFree(list);
    EXPECT_EQ(FakeDsmState(), 3);
    ExpectFlagsInStepWithTheManager();
    EXPECT_EQ(twainport::CloseTwain(*connection_), 1);
    EXPECT_EQ(FakeDsmState(), 2);
    ExpectFlagsInStepWithTheManager();
}

TEST_F(TwainSessionTest, OpenTwainOpensTheNamedOrDefaultSourceAndRemembersIt) {
    struct Case {
        const char* name;
        const char* asked;
        TW_UINT16 failing;  // the identity message that fails (0: none)
        int expected;
        const char* opened;
    };
    const Case cases[] = {
        {"a named source", "Feeder", 0, 1, "Feeder"},
        {"the default source", "", 0, 1, "Default"},
        {"a source the manager does not list", "Missing", 0, 0, ""},
        {"a source that does not open", "Feeder", MSG_OPENDS, 0, ""},
        {"a manager without default", "", MSG_GETDEFAULT, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDsmReset();
        prompts_.prompter.shown.clear();
        for (const char* source : {"Flatbed", "Feeder", "Default"})
            FakeDsmAddSource(source, "Maker", "Family");
        FakeDsmSetDefaultSource("Default");
        if (c.failing != 0) FakeDsmQueueReturn(DG_CONTROL, DAT_IDENTITY, c.failing, TWRC_FAILURE);
        connection_ = std::make_unique<twainport::TwainConnection>();
        // Values other than zero make it visible that opening forgets the frame of the previous
        // source, and does so when it fails as well.
        connection_->rememberedLayout = {1, 2, 3, 4};
        EXPECT_EQ(twainport::OpenTwain(*connection_, parent(), c.asked), c.expected);
        ExpectFlagsInStepWithTheManager();
        EXPECT_EQ(connection_->sourceName(), c.opened);
        EXPECT_EQ(connection_->openedName, c.opened);
        EXPECT_EQ(connection_->rememberedLayout.right, 0);
        if (c.expected == 1) {
            EXPECT_TRUE(prompts_.prompter.shown.empty());
            const auto ini =
                twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
            // A successful opening also stores the source's name in the settings file. The default
            // for the lookup is empty, so a missing entry would not match.
            ASSERT_TRUE(ini);
            EXPECT_EQ(platform::profile::GetString("Current Source Sec", "SourceName", "", *ini),
                      c.opened);
            twainport::CloseTwain(*connection_);
        } else {
            EXPECT_EQ(prompts_.prompter.texts(), std::vector<std::string>{kNoAccess});
            // A failed opening also closes the manager it had opened, back to state 2.
            EXPECT_EQ(FakeDsmState(), 2);
        }
    }
}

TEST_F(TwainSessionTest, OpenTwainRefusesWithoutArgumentsOrWhileSomethingIsOpen) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    EXPECT_EQ(twainport::OpenTwain(*connection_, nullptr, "Flatbed"), 0);
    EXPECT_EQ(twainport::OpenTwain(*connection_, parent(), nullptr), 0);
    EXPECT_EQ(FakeDsmCallCount(), 0u);
    // An open manager is enough for OpenTwain to refuse, even with no source open; it leaves the
    // manager in state 3 instead of closing it.
    ASSERT_TRUE(connection_->OpenManager());
    EXPECT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 0);
    EXPECT_EQ(FakeDsmState(), 3);
    ASSERT_TRUE(connection_->OpenSource("Flatbed"));
    connection_->openedName = "Flatbed";
    // With a source open the refusal must come without a single call to the manager and must leave
    // the remembered name alone.
    const size_t calls = FakeDsmCallCount();
    EXPECT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 0);
    EXPECT_EQ(FakeDsmCallCount(), calls);
    EXPECT_EQ(connection_->openedName, "Flatbed");
}

TEST_F(TwainSessionTest, SpecialSourcesAreSetUpRightAfterTheyOpen) {
    struct Case {
        const char* source;
        bool failSet;
        int expected;
        std::vector<TW_UINT16> setCaps;
    };
    // For "EPSON TWAIN 3(32-bit)" a transfer count of 1 is required: if setting it fails, the
    // opening fails and everything is closed. For the Lexmark sources, black and white with 1 bit
    // is merely tried: the first set may fail, the second is still sent, and the source stays
    // open.
    const Case cases[] = {
        {"EPSON TWAIN 3(32-bit)", false, 1, {CAP_XFERCOUNT}},
        {"EPSON TWAIN 3(32-bit)", true, 0, {CAP_XFERCOUNT}},
        {"Lexmark X1100 Series", false, 1, {ICAP_PIXELTYPE, ICAP_BITDEPTH}},
        {"Lexmark 3100 Series", true, 1, {ICAP_PIXELTYPE, ICAP_BITDEPTH}},
        {"EPSON TWAIN 5", false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FakeDsmReset();
        FakeDsmAddSource(c.source, "Maker", "Family");
        if (c.failSet) {
            // Fails the first set alone; the Lexmark case thereby shows that the bit depth still
            // follows.
            FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_FAILURE);
        }
        connection_ = std::make_unique<twainport::TwainConnection>();
        EXPECT_EQ(twainport::OpenTwain(*connection_, parent(), c.source), c.expected);
        EXPECT_EQ(FakeDsmState(), c.expected == 1 ? 4 : 2);
        ExpectFlagsInStepWithTheManager();
        const std::vector<FakeDsmCall> sets = CallsOf(DAT_CAPABILITY, MSG_SET);
        ASSERT_EQ(sets.size(), c.setCaps.size());
        for (size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(sets[i].cap, c.setCaps[i]);
            EXPECT_EQ(sets[i].conType, TWON_ONEVALUE);
        }
        if (c.failSet) {
            twainport::CloseTwain(*connection_);
            continue;
        }
        if (!sets.empty() && sets[0].cap == CAP_XFERCOUNT) {
            EXPECT_EQ(sets[0].itemType, TWTY_INT16);
            EXPECT_EQ(sets[0].item, 1u);
        }
        if (sets.size() == 2) {
            EXPECT_EQ(sets[0].item, static_cast<TW_UINT32>(TWPT_BW));
            EXPECT_EQ(sets[1].item, 1u);
        }
        twainport::CloseTwain(*connection_);
    }
}

// Each step of closing may fail; the flags then still say what the manager
// holds open, and the next close finishes the job.
TEST_F(TwainSessionTest, CloseTwainKeepsTheFlagsInStepWithTheManagerWhenAStepFails) {
    struct Failing {
        TW_UINT16 dat;
        TW_UINT16 msg;
    };
    // The first entry fails nothing and serves as the plain case. Combined with the five starting
    // states this gives 5 * 6 = 30 runs, among them failures of calls that a low state has no need
    // to make.
    const std::vector<Failing> failings = {{0, 0},
                                           {DAT_PENDINGXFERS, MSG_ENDXFER},
                                           {DAT_PENDINGXFERS, MSG_RESET},
                                           {DAT_USERINTERFACE, MSG_DISABLEDS},
                                           {DAT_IDENTITY, MSG_CLOSEDS},
                                           {DAT_PARENT, MSG_CLOSEDSM}};
    for (int state = 2; state <= 6; ++state) {
        for (const Failing& failing : failings) {
            SCOPED_TRACE(testing::Message() << "state " << state << ", failing " << failing.msg);
            FakeDsmReset();
            FakeDsmAddSource("Flatbed", "Maker", "Family");
            connection_ = std::make_unique<twainport::TwainConnection>();
            if (state == 3) {
                ASSERT_TRUE(connection_->OpenManager());
            }
            if (state == 4) {
                ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
            }
            if (state == 5) {
                ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
                ASSERT_TRUE(connection_->Enable());
            }
            if (state == 6) OpenEnabledWithTransferReady();
            ASSERT_EQ(FakeDsmState(), state);
            if (failing.msg != 0)
                FakeDsmQueueReturn(DG_CONTROL, failing.dat, failing.msg, TWRC_FAILURE);
            // States 2 and 3 are reached without OpenTwain, so the parent is set by hand. Closing
            // must enable this window again, whichever step fails.
            connection_->parent = parent();
            windows_.disabled.insert(parent());
            // The answer is 1 even when a step fails, so callers cannot tell from it whether the
            // manager is closed.
            EXPECT_EQ(twainport::CloseTwain(*connection_), 1);
            EXPECT_FALSE(windows_.disabled.contains(parent()));
            ExpectFlagsInStepWithTheManager();
            EXPECT_EQ(twainport::CloseTwain(*connection_), 1);
            EXPECT_EQ(FakeDsmState(), 2);
            ExpectFlagsInStepWithTheManager();
        }
    }
}

// An end of transfer that leaves pages is followed by a reset; a reset that
// fails is escalated to disabling the source.
TEST_F(TwainSessionTest, ClosingEscalatesPastAFailedEndOfTransfer) {
    FakeDsmAddSource("Flatbed", "Maker", "Family");
    // With three pages, ending the current transfer leaves others pending, which is what makes the
    // reset necessary.
    FakeDsmSetPages(3);
    OpenEnabledWithTransferReady();
    FakeDsmQueueReturn(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, TWRC_FAILURE);
    EXPECT_EQ(twainport::CloseTwain(*connection_), 1);
    // The failed reset is not tried again; the source is disabled once instead.
    ASSERT_EQ(CallsOf(DAT_PENDINGXFERS, MSG_RESET).size(), 1u);
    EXPECT_EQ(CallsOf(DAT_USERINTERFACE, MSG_DISABLEDS).size(), 1u);
    ExpectFlagsInStepWithTheManager();
    EXPECT_EQ(twainport::CloseTwain(*connection_), 1);
    EXPECT_EQ(FakeDsmState(), 2);
}

TEST_F(TwainSessionTest, AbortTwainEndsTheTransfersAndOptionallyDisablesTheSource) {
    struct Case {
        int pendingOnly;
        int state;
    };
    // With pendingOnly 1 the source stays enabled in state 5; with 0 it is disabled too, down to
    // state 4. The two pages set below mean that ending one transfer does not yet clear the
    // pending ones.
    for (const Case c : {Case{1, 5}, Case{0, 4}}) {
        SCOPED_TRACE(c.pendingOnly);
        FakeDsmReset();
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmSetPages(2);
        connection_ = std::make_unique<twainport::TwainConnection>();
        OpenEnabledWithTransferReady();
        ASSERT_EQ(FakeDsmState(), 6);
        EXPECT_EQ(twainport::AbortTwain(*connection_, c.pendingOnly), 1);
        EXPECT_EQ(FakeDsmState(), c.state);
        ExpectFlagsInStepWithTheManager();
        twainport::CloseTwain(*connection_);
    }
}

TEST_F(TwainSessionTest, OnlyALiveWindowBecomesTheParentForASpecialDriver) {
    // The address of a local variable is not null but belongs to no window, so a mere null check
    // would let it through.
    int other = 0;
    // Set beforehand to show both sides: a refused window leaves it true, while an accepted one
    // turns the interface off.
    connection_->showUi = true;
    EXPECT_EQ(twainport::SetParentHwndForSpecialDriver(*connection_, &other), 0);
    EXPECT_EQ(connection_->parent, nullptr);
    EXPECT_TRUE(connection_->showUi);
    EXPECT_EQ(twainport::SetParentHwndForSpecialDriver(*connection_, parent()), 1);
    EXPECT_EQ(connection_->parent, parent());
    EXPECT_FALSE(connection_->showUi);
}

}  // namespace
