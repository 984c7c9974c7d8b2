// The source test over the fake manager and a private settings folder: where
// the state comes from in each mode, what is opened, probed and written, the
// default state of the prefix sources, and the maximum layout.
#include "twainport/source_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/private_profile.h"
#include "tests/twainport/connection_fixture.h"
#include "twainport/scanner_settings_folder.h"

namespace {

using twainport::SavedTestStates;
using twainport::TwainTestState;
using twainport_testing::FixItem;

namespace profile = platform::profile;

// Two sources are known to the fake manager, so that one can be open or current while the other is
// tested.
class SourceTestTest : public twainport_testing::ConnectionTest {
protected:
    SourceTestTest() {
        FakeDsmAddSource("Flatbed", "Maker", "Family");
        FakeDsmAddSource("Other", "Maker", "Family");
    }
    // A test may end with a source still open. It is closed here, before the base class takes the
    // connection down.
    ~SourceTestTest() override { twainport::CloseTwain(*connection_); }

    // Asks for the path each time and relies on the settings folder being available; without one
    // there would be no value to dereference.
    static std::string Kvr() {
        return *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr);
    }
    static std::string Value(const std::string& source, const char* key) {
        // The default is a text the tests never store, so a missing key can be told from an empty
        // one.
        return profile::GetString(source, key, "<none>", Kvr());
    }
    // A physical size of 8.5 x 11 inches for the probes.
    static void ScriptLetterBed() {
        // The probes turn inches into tenths of a millimetre: 8.5 * 254 = 2159 and 11 * 254 =
        // 2794, the edges expected throughout these tests.
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        FakeDsmCapOneValue(ICAP_PHYSICALWIDTH, TWTY_FIX32, FixItem(8.5));
        FakeDsmCapOneValue(ICAP_PHYSICALHEIGHT, TWTY_FIX32, FixItem(11));
    }
    int Test(const char* source, int mode, TwainTestState& state) {
        return twainport::TestTwain(*connection_, SavedTestStates::InSettingsFolder(), parent(),
                                    source, &state, mode);
    }
    // Whether the source was asked for a capability since the call `since`.
    static bool ProbedSince(size_t since) {
        // The log covers the whole test, so only entries from the given index on are looked at.
        // Opening or closing a source does not count as probing, only a request for a capability
        // does.
        const std::vector<FakeDsmCall> calls = Calls();
        for (size_t i = since; i < calls.size(); ++i) {
            if (calls[i].dat == DAT_CAPABILITY && calls[i].msg == MSG_GET) return true;
        }
        return false;
    }
};

// Each mode against where the state may be found and what is open.
TEST_F(SourceTestTest, EachModeTakesTheStateFromWhereItMayAndOpensOnlyWhatItNeeds) {
    // Current: registered and named by the state in memory. Saved: a state in the file. Unsaved:
    // registered without a state. Unregistered: named in memory but without a section. The last
    // three are registered without a state and differ in which source is open and whether it is
    // enabled.
    enum class Setup { Current, Saved, Unsaved, Unregistered, OtherOpen, OwnEnabled, OwnOpen };
    struct Case {
        const char* name;
        int mode;
        Setup setup;
        int result;
        bool probed;
        bool written;           // TESTTWAINSTATE in the file afterwards
        int managerStateAfter;  // 2 closed, 4 the source open
    };
    // Mode 2 never opens the source and fails if no state is at hand. Mode 1 uses the current or
    // saved state first and opens and probes only when there is neither. Mode 3 probes in any case
    // but wants the source to be the current one. An unregistered source gives -100 in modes 1 and
    // 2 even when it is current, while mode 3 accepts it.
    const Case cases[] = {
        {"mode 2, current", 2, Setup::Current, 1, false, false, 2},
        {"mode 2, saved", 2, Setup::Saved, 1, false, true, 2},
        {"mode 2, registered but never probed", 2, Setup::Unsaved, -1, false, false, 2},
        {"mode 2, unregistered", 2, Setup::Unregistered, -100, false, false, 2},
        {"mode 1, current", 1, Setup::Current, 1, false, false, 2},
        {"mode 1, saved", 1, Setup::Saved, 1, false, true, 2},
        {"mode 1, never probed: opened, probed, closed", 1, Setup::Unsaved, 1, true, true, 2},
        {"mode 1, unregistered", 1, Setup::Unregistered, -100, false, false, 2},
        {"mode 1, another source open", 1, Setup::OtherOpen, -1, false, false, 4},
        {"mode 1, the source enabled", 1, Setup::OwnEnabled, -1, false, false, 5},
        {"mode 1, the source open: probed, left open", 1, Setup::OwnOpen, 1, true, true, 4},
        {"mode 3, current: probed, not written", 3, Setup::Current, 1, true, false, 2},
        {"mode 3, not current", 3, Setup::Saved, -1, false, true, 2},
        {"mode 3, unregistered but current: the open source probed", 3, Setup::Unregistered, 1,
         true, false, 4},
        {"mode 0, another source open", 0, Setup::OtherOpen, -1, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection, the file and the state in memory all outlive a case, so each is put back
        // before the next one is set up.
        twainport::CloseTwain(*connection_);
        profile::DeleteSection("Flatbed", Kvr());
        // Keeps a section of another source in the file, so the unregistered case meets a file
        // that has content but no section for the tested source.
        profile::WriteString("Third", "TESTTWAINSTATE", "0", Kvr());
        twainport::CurrentTestState() = {};
        switch (c.setup) {
            case Setup::Current:
                profile::WriteString("Flatbed", "MACHINE", "Flatbed", Kvr());
                twainport::SetSourceName(twainport::CurrentTestState(), "Flatbed");
                break;
            case Setup::Saved:
                // The seventh number is the right edge and the ninth the bottom. The right edge is
                // checked below to show that the state really came from the file.
                profile::WriteString("Flatbed", "TESTTWAINSTATE", "0,0,0,0,0,0,2159,0,2794", Kvr());
                break;
            case Setup::Unsaved:
            case Setup::OwnOpen:
            case Setup::OwnEnabled:
            case Setup::OtherOpen:
                profile::WriteString("Flatbed", "MACHINE", "Flatbed", Kvr());
                break;
            case Setup::Unregistered:
                twainport::SetSourceName(twainport::CurrentTestState(), "Flatbed");
                break;
        }
        // Mode 3 on an unregistered source is tried with that source already open, which is why
        // its manager state stays at 4 afterwards.
        const bool ownOpen = c.setup == Setup::OwnOpen || c.setup == Setup::OwnEnabled ||
                             (c.mode == 3 && c.setup == Setup::Unregistered);
        if (c.setup == Setup::OtherOpen || ownOpen) {
            const char* open = ownOpen ? "Flatbed" : "Other";
            ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), open), 1);
        }
        if (c.setup == Setup::OwnEnabled) {
            ASSERT_TRUE(connection_->Enable());
        }
        // Taken after the setup, so that calls made while opening or enabling a source above are
        // not put down to the test.
        const size_t since = FakeDsmCallCount();
        TwainTestState state{};
        // A mark that has to be gone after a failure: the caller's state is cleared even when no
        // new one is delivered.
        state.flags0 = 0xdead;
        EXPECT_EQ(Test("Flatbed", c.mode, state), c.result);
        EXPECT_EQ(ProbedSince(since), c.probed);
        // The test closes what it opened itself, back to 2, but leaves a source it found open or
        // enabled as it was.
        EXPECT_EQ(FakeDsmState(), c.managerStateAfter);
        EXPECT_EQ(Value("Flatbed", "TESTTWAINSTATE") != "<none>", c.written);
        if (c.result == 1) {
            EXPECT_EQ(twainport::SourceNameOf(state), "Flatbed");
        } else {
            EXPECT_EQ(state.flags0, 0u) << "the state is zeroed first";
        }
        if (c.setup == Setup::Saved && c.result == 1) {
            EXPECT_EQ(state.areaRight, 2159);
        }
        // On success modes 1 and 2 also make the state the current one, which a later mode 3 call
        // depends on.
        if (c.mode != 3 && c.result == 1) {
            EXPECT_EQ(twainport::SourceNameOf(twainport::CurrentTestState()), "Flatbed");
        }
    }
}

// A prefix source without a section of its own gets the default state from
// the settings alone; a later probe of the open source replaces it, removes
// READY and leaves flag word 4 at 0x50.
TEST_F(SourceTestTest, APrefixSourceGetsTheDefaultStateUntilAProbeReplacesIt) {
    const std::string source = "CanoScan 9950F";
    FakeDsmAddSource(source.c_str(), "Maker", "Family");
    // The prefix counts only in a file that has some section, so another source's section is
    // written first.
    profile::WriteString("Other", "TESTTWAINSTATE", "0", Kvr());
    TwainTestState state{};
    // The answer 2 tells a default state from one that was saved or probed, which gives 1.
    ASSERT_EQ(Test(source.c_str(), 2, state), 2);
    EXPECT_TRUE(Calls().empty()) << "no device access in mode 2";
    EXPECT_EQ(Value(source, "TESTTWAINSTATE"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    const std::string densities = "22,0,12,0,0,0,-18,0,-38,0,0,0,0,0,0,0,0,0,0,0";
    EXPECT_EQ(Value(source, "DEFNOUDO"), densities);
    EXPECT_EQ(Value(source, "CURNOUDO"), densities);
    EXPECT_EQ(Value(source, "MACHINE"), source);
    EXPECT_EQ(Value(source, "EVENTMESSAGE"), "NEW");
    EXPECT_EQ(Value(source, "READY"), "INIT");
    EXPECT_EQ(state.defaultDensities[6], -18);
    EXPECT_EQ(state.currentDensities[8], -38);
    EXPECT_EQ(twainport::SourceNameOf(twainport::CurrentTestState()), source);

    ScriptLetterBed();
    // Mode 3 needs the source to be current, which the call in mode 2 above has seen to. The
    // source is opened here by the test and probed as it stands.
    ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), source.c_str()), 1);
    ASSERT_EQ(Test(source.c_str(), 3, state), 1);
    EXPECT_EQ(Value(source, "READY"), "<none>");
    EXPECT_EQ(state.flags4, 0x50u);
    EXPECT_EQ(twainport::CurrentTestState().flags4, 0x50u);
    // Flags and masks are written in hexadecimal and the edges in decimal. 50 is flag word 4; ff
    // and f say that no standard resolution and no pixel type was found, as neither capability was
    // scripted.
    EXPECT_EQ(Value(source, "TESTTWAINSTATE"), "0,50,0,ff,f,0,2159,0,2794,0,0,0,0,0,0,0,0,0,0,0,0");
}

// A probe stores the area as left, right, top, bottom; read back in mode 2
// the seventh number is the right edge again.
TEST_F(SourceTestTest, AProbedStateReadsBackWithItsRightEdge) {
    profile::WriteString("Flatbed", "MACHINE", "Flatbed", Kvr());
    ScriptLetterBed();
    TwainTestState probed{};
    ASSERT_EQ(Test("Flatbed", 1, probed), 1);
    EXPECT_EQ(probed.areaRight, 2159);
    EXPECT_EQ(probed.areaBottom, 2794);
    // With the state in memory gone, mode 2 has to take it from the file, so the comparison below
    // covers both the writing and the reading.
    twainport::CurrentTestState() = {};
    TwainTestState read{};
    ASSERT_EQ(Test("Flatbed", 2, read), 1);
    EXPECT_EQ(read.areaRight, 2159);
    EXPECT_EQ(read.areaBottom, 2794);
    // These two are stored as hexadecimal text, so they check that it is also read back as such.
    EXPECT_EQ(read.flags4, probed.flags4);
    EXPECT_EQ(read.unsupportedPixelTypes, probed.unsupportedPixelTypes);
}

// Whether the source is enabled once before its probes is its own saved
// state's to say, not that of another source that happens to be current.
TEST_F(SourceTestTest, EnablingBeforeTheProbeFollowsTheProbedSourcesOwnState) {
    struct Case {
        const char* name;
        const char* ownState;  // nullptr: none saved
        int mode;
        std::uint32_t currentFlags0;
        const char* current;
        size_t enables;
    };
    // The flag in question is 0x20000 in flag word 0. In each case the state in memory says the
    // opposite of the saved one, or belongs to another source, so a probe that looked at memory
    // would enable the source the wrong number of times.
    const Case cases[] = {
        {"another source's state asks for it", nullptr, 1, 0x20000, "Other", 0},
        {"the source's own state asks for it", "20000,0", 3, 0, "Flatbed", 1},
        {"the source's own state does not", "0,0", 3, 0x20000, "Flatbed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile::DeleteSection("Flatbed", Kvr());
        profile::WriteString("Flatbed", "MACHINE", "Flatbed", Kvr());
        if (c.ownState != nullptr)
            profile::WriteString("Flatbed", "TESTTWAINSTATE", c.ownState, Kvr());
        twainport::CurrentTestState() = {};
        twainport::CurrentTestState().flags0 = c.currentFlags0;
        twainport::SetSourceName(twainport::CurrentTestState(), c.current);
        // The log is not cleared between cases, so the enables are counted as a difference.
        const size_t enablesBefore = CallsOf(DAT_USERINTERFACE, MSG_ENABLEDS).size();
        TwainTestState state{};
        EXPECT_EQ(Test("Flatbed", c.mode, state), 1);
        EXPECT_EQ(CallsOf(DAT_USERINTERFACE, MSG_ENABLEDS).size() - enablesBefore, c.enables);
        EXPECT_EQ(FakeDsmState(), 2) << "what the test opened is closed";
    }
}

TEST_F(SourceTestTest, TheMaximumLayoutIsThePhysicalSizeOfTheOpenSource) {
    // Filled with other values first, so that the zeros for left and top below are known to have
    // been written.
    twainport::LayoutRect layout{1, 2, 3, 4};
    EXPECT_EQ(twainport::GetMaxLayout(*connection_, &layout), 0) << "no source open";
    ASSERT_EQ(twainport::OpenTwain(*connection_, parent(), "Flatbed"), 1);
    // An open source is not enough: without a readable physical size the answer is still 0.
    EXPECT_EQ(twainport::GetMaxLayout(*connection_, &layout), 0) << "no physical size";
    EXPECT_EQ(twainport::GetMaxLayout(*connection_, nullptr), 0);
    // Scripted while the source is open; the size is asked for anew at each call, so the next one
    // already sees it.
    ScriptLetterBed();
    ASSERT_EQ(twainport::GetMaxLayout(*connection_, &layout), 1);
    EXPECT_EQ(layout.left, 0);
    EXPECT_EQ(layout.top, 0);
    EXPECT_EQ(layout.right, 2159);
    EXPECT_EQ(layout.bottom, 2794);
}

}  // namespace
