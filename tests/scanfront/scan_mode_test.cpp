// Mode normalisation: what each mode writes into the scan state, and the
// feeder question of modes -230 and -220 put to the source.
#include "scanfront/scan_mode.h"

#include <gtest/gtest.h>

#include "tests/scanfront/scan_fixture.h"

namespace {

using scanfront::kAllPages;
using scanfront::kFeederAsPanel;
using scanfront::kFeederOff;
using scanfront::kFeederOn;

// Pins how a mode number becomes the stored mode, page count and feeder choice of a scan state.
// The first two tests hand ApplyMode a row of the mode table and a feeder answer directly, so no
// source takes part. The last two go through NormalizeMode, which first has to find the default
// source in the settings and ask it through the fake manager. Those two use the shared scan state,
// so they clear it, and reset the fake, at the start of each case.
class ScanModeTest : public scanfront_testing::ScanTest {};

TEST_F(ScanModeTest, EachModeSetsStoredModePagesAndFeeder) {
    const struct {
        int mode;
        int paper;  // the feeder's answer, for the modes that ask
        int storedMode;
        int pages;
        int feeder;  // with kFeederOff left by the run before
    } cases[] = {
        {-230, 1, -100, kAllPages, kFeederOn},
        {-230, 0, -100, 1, kFeederOff},
        {-230, -1, -100, kAllPages, kFeederOn},
        {-220, 1, -100, 1, kFeederOn},
        {-220, 0, -100, 1, kFeederOff},
        {-220, -1, -100, 1, kFeederOn},
        {-210, 1, -100, 1, kFeederOff},
        {-200, 1, -200, 1, kFeederOff},
        {-120, 1, -100, kAllPages, kFeederOff},
        {-110, 1, -100, kAllPages, kFeederOn},
        {-100, 1, -100, kAllPages, kFeederAsPanel},
        {-1, 1, -1, -1, kFeederOff},
        {0, 1, 0, 0, kFeederOff},
        {1, 1, 1, 1, kFeederOff},
        {5, 1, 5, 5, kFeederOff},
        {-150, 1, -150, -150, kFeederOff},
        {-231, 1, -231, -231, kFeederOff},
    };
    for (const auto& c : cases) {
        scanfront::ScanState state;
        // Feeder off is the starting value, so a row that leaves the feeder alone reads as off in
        // this table; the next test tells "left alone" from "set to off".
        state.feederChoice = kFeederOff;
        // Only the answer 0 counts as empty. Mode -230 with 0 gives one page and feeder off, while
        // 1 and -1 both give all pages and feeder on.
        scanfront::ApplyMode(state, scanfront::ModeRowOf(c.mode), c.paper);
        EXPECT_EQ(state.mode, c.storedMode) << c.mode << " paper " << c.paper;
        EXPECT_EQ(state.pagesToScan, c.pages) << c.mode << " paper " << c.paper;
        EXPECT_EQ(state.feederChoice, c.feeder) << c.mode << " paper " << c.paper;
    }
}

TEST_F(ScanModeTest, AnUnchangedFeederChoiceIsTheOneThePreviousRunLeft) {
    for (int left : {kFeederOff, kFeederAsPanel, kFeederOn}) {
        for (int mode : {-200, -1, 3}) {
            scanfront::ScanState state;
            state.feederChoice = left;
            scanfront::ApplyMode(state, scanfront::ModeRowOf(mode));
            EXPECT_EQ(state.feederChoice, left) << mode;
        }
    }
}

// The feeder question goes to the source: 1 paper, 0 none, and a source that
// cannot tell (-1) keeps the feeder.
TEST_F(ScanModeTest, TheFeederQuestionIsPutToTheDefaultSource) {
    enum Loaded { Paper, Empty, NoSensor };
    const struct {
        int mode;
        Loaded loaded;
        int pages;
        int feeder;
    } cases[] = {
        {-230, Paper, kAllPages, kFeederOn},    {-230, Empty, 1, kFeederOff},
        {-230, NoSensor, kAllPages, kFeederOn}, {-220, Paper, 1, kFeederOn},
        {-220, Empty, 1, kFeederOff},           {-220, NoSensor, 1, kFeederOn},
    };
    for (const auto& c : cases) {
        FakeDsmReset();
        SetDefaultSource("Feeder Scanner");
        FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
        // For NoSensor the capability is never given to the source, so it has no answer about
        // paper; the expected result is then the same as with paper loaded.
        if (c.loaded != NoSensor)
            FakeDsmCapOneValue(CAP_FEEDERLOADED, TWTY_BOOL, c.loaded == Paper);
        scanfront::ScanState& state = scanfront::CurrentScanState();
        state = {};
        state.owner = owner();
        ASSERT_TRUE(scanfront::NormalizeMode(state, c.mode)) << c.mode;
        EXPECT_EQ(state.sourceName, "Feeder Scanner");
        EXPECT_EQ(state.pagesToScan, c.pages) << c.mode << " " << c.loaded;
        EXPECT_EQ(state.feederChoice, c.feeder) << c.mode << " " << c.loaded;
        // In TWAIN's state numbering 2 means the manager is loaded but not open, so asking the
        // question leaves no session behind.
        EXPECT_EQ(FakeDsmState(), 2) << "the source is closed again";
    }
}

TEST_F(ScanModeTest, AFeederQuestionWithoutASourceToAskFails) {
    const struct {
        const char* name;
        bool defaultSource;
    } cases[] = {
        {"no default source", false},
        {"a default source the manager lacks", true},
    };
    for (const auto& c : cases) {
        FakeDsmReset();
        // The key is written directly because SetDefaultSource would also add the name to the
        // manager, and the case needs a saved name that the manager does not know.
        if (c.defaultSource) Settings().Write("Current Source Sec", "SourceName", "Gone Scanner");
        scanfront::ScanState& state = scanfront::CurrentScanState();
        state = {};
        EXPECT_FALSE(scanfront::NormalizeMode(state, -220)) << c.name;
    }
}

}  // namespace
