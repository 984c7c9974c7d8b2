// The saved source test states in "TwainPort.kvr": which sources count as
// registered, the density presets with their damaged values, and the
// default source in "TwainScanner.ini".
#include "twainport/saved_test_states.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/private_profile.h"
#include "tests/support/test_environment.h"
#include "twainport/default_source.h"

namespace {

using twainport::SavedTestStates;
using twainport::TwainTestState;

// The order of the members matters: the folder must exist before the environment variable and the
// path can name it, and the path before saved_ is made from it. SavedTestStates is given its file
// directly, while the default source functions take no path and are steered by XDG_CONFIG_HOME.
class SavedTestStatesTest : public ::testing::Test {
protected:
    testing_support::TempDir folder_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", folder_.path()};
    std::string kvr_ = folder_ / "TwainPort.kvr";
    SavedTestStates saved_{kvr_};
};

TEST_F(SavedTestStatesTest, ASourceIsRegisteredByItsSectionOrItsPrefix) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* source;
        bool registered;
    };
    // Section names match whatever their case, and a section counts even without a state. A prefix
    // source needs no section of its own, but the file must hold at least one section. The first
    // number of the state is hexadecimal: 10 is accepted while 40010 and 40000 are refused, so the
    // bit 0x40000 is what refuses, and it overrules the prefix too.
    const Case cases[] = {
        {"no file", nullptr, "CanoScan 9950F", false},
        {"a file without sections, a prefix source", "; nothing\n", "CanoScan 9950F", false},
        {"its own section", "[Flatbed]\nTESTTWAINSTATE=10,0\n", "Flatbed", true},
        {"a section of another case", "[FLATBED]\nMACHINE=x\n", "Flatbed", true},
        {"a section without a state", "[Flatbed]\nMACHINE=Flatbed\n", "Flatbed", true},
        {"refused by its flag word 0", "[Flatbed]\nTESTTWAINSTATE=40010,0\n", "Flatbed", false},
        {"another source's section only", "[Other]\nTESTTWAINSTATE=0\n", "Flatbed", false},
        {"a prefix source without a section", "[Other]\nTESTTWAINSTATE=0\n", "CanoScan 9950F",
         true},
        {"a prefix source refused", "[CanoScan 9950F]\nTESTTWAINSTATE=40000\n", "CanoScan 9950F",
         false},
        {"the prefix inside the name", "[Other]\nTESTTWAINSTATE=0\n", "My CanoScan", false},
        {"an empty name", "[Other]\nTESTTWAINSTATE=0\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file. Otherwise the sections of the case before would still
        // count, and "no file" could not be tried.
        std::remove(kvr_.c_str());
        if (c.file != nullptr) testing_support::WriteFile(kvr_, c.file);
        EXPECT_EQ(saved_.IsRegistered(c.source), c.registered);
    }
}

// DEFNOUDO without CURNOUDO gives the same presets twice; damaged values
// are read as far as they go, never past the presets.
TEST_F(SavedTestStatesTest, DensityPresetsReadAsFarAsTheirTextGoes) {
    struct Case {
        const char* name;
        const char* defaults;  // nullptr: missing
        const char* current;
        // The result is the length of the DEFNOUDO text, not the number of presets read: "3,4"
        // gives 3, the twenty numbers give 50 and "abc,def" gives 7. Without DEFNOUDO it is 0,
        // whatever CURNOUDO holds.
        int result;
        std::int32_t firstDefault;
        std::int32_t lastDefault;
        std::int32_t firstCurrent;
    };
    const std::string twenty = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    const std::string many = twenty + ",21,22,23";
    // The cases keep pointers into the two strings above, which must therefore live as long as the
    // table.
    const Case cases[] = {
        {"both", twenty.c_str(), "-5,0", 50, 1, 20, -5},
        {"no CURNOUDO: the defaults twice", twenty.c_str(), nullptr, 50, 1, 20, 1},
        {"no DEFNOUDO: both zero", nullptr, "7,7", 0, 0, 0, 0},
        {"short", "3,4", nullptr, 3, 3, 0, 3},
        {"not numbers", "abc,def", nullptr, 7, 0, 0, 0},
        {"a number too large", "99999999999,5", nullptr, 13, 0, 0, 0},
        {"more than twenty", many.c_str(), nullptr, 59, 1, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(kvr_.c_str());
        // A null text writes no key at all, which is not the same as a key with an empty value.
        if (c.defaults != nullptr)
            platform::profile::WriteString("Flatbed", "DEFNOUDO", c.defaults, kvr_);
        if (c.current != nullptr)
            platform::profile::WriteString("Flatbed", "CURNOUDO", c.current, kvr_);
        TwainTestState state{};
        // No case expects 99, so a preset the read left untouched would show. Values missing from
        // the text must come out as 0, as the last default does for "3,4".
        state.defaultDensities.fill(99);
        state.currentDensities.fill(99);
        EXPECT_EQ(saved_.ReadDensities("Flatbed", state), c.result);
        EXPECT_EQ(state.defaultDensities[0], c.firstDefault);
        EXPECT_EQ(state.defaultDensities[19], c.lastDefault);
        EXPECT_EQ(state.currentDensities[0], c.firstCurrent);
    }
}

TEST_F(SavedTestStatesTest, DensityPresetsWrittenReadBack) {
    TwainTestState written{};
    for (int i = 0; i < twainport::kDensityValues; ++i) {
        // The defaults start below zero to cover the sign. No i makes i - 10 equal to 2 * i, so a
        // mix-up of the two lists, or current values filled from the defaults, would fail the
        // comparison.
        written.defaultDensities[i] = i - 10;
        written.currentDensities[i] = 2 * i;
    }
    ASSERT_TRUE(saved_.WriteDensities("Flatbed", written));
    TwainTestState read{};
    EXPECT_GT(saved_.ReadDensities("Flatbed", read), 0);
    EXPECT_EQ(read.defaultDensities, written.defaultDensities);
    EXPECT_EQ(read.currentDensities, written.currentDensities);
}

// The default source fits a 40-byte buffer: a longer name is cut to 39
// bytes, never inside a character.
TEST_F(SavedTestStatesTest, TheDefaultSourceIsCutTo39BytesOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string stored;
        std::optional<std::string> read;
    };
    const std::string ascii39(39, 'a');
    // In the last case the 38 letters are followed by a character of three bytes, bytes 39 to 41.
    // A cut at 39 would split it, so it is dropped whole and 38 bytes remain.
    const Case cases[] = {
        {"none", "", std::nullopt},
        {"short", "Flatbed", "Flatbed"},
        {"39 bytes", ascii39, ascii39},
        {"longer", ascii39 + "bcd", ascii39},
        {"a character across byte 39", std::string(38, 'a') + "あい", std::string(38, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty name stands for nothing written yet. This case has to come first, because the
        // settings are not cleared between cases and each later write replaces the one before.
        if (c.stored.empty()) {
            EXPECT_FALSE(twainport::ReadDefaultSource().has_value());
            continue;
        }
        ASSERT_TRUE(twainport::WriteDefaultSource(c.stored));
        EXPECT_EQ(twainport::ReadDefaultSource(), c.read);
    }
}

}  // namespace
