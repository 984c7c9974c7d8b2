#include "twainport/twain_test_state.h"

#include <gtest/gtest.h>

namespace {

using twainport::ReadTestStateText;
using twainport::TestStateText;
using twainport::TwainTestState;

TwainTestState Sample() {
    TwainTestState state{};
    state.flags0 = 0x10;
    state.flags4 = 0x5c;
    state.unsupportedResolutions = 0x3000;
    state.unsupportedPixelTypes = 4;
    state.areaLeft = 1;
    state.areaTop = 3;
    state.areaRight = 2159;
    state.areaBottom = 2970;
    state.resolution = {1200, 50, 1};
    state.brightness = {100, -100, 1};
    state.threshold = {255, 0, 1};
    state.contrast = {50, -50, 5};
    return state;
}

// The area is written left, right, top, bottom, and the ranges in the
// record's order; the name and the tables stay out of the text.
TEST(TwainTestStateTest, TheTextListsTheAreaLeftRightTopBottom) {
    TwainTestState state = Sample();
    twainport::SetSourceName(state, "Flatbed");
    state.nearestResolutions[0] = 100;
    EXPECT_EQ(TestStateText(state),
              "10,5c,0,3000,4,1,2159,3,2970,1200,50,1,100,-100,1,255,0,1,50,-50,5");
}

TEST(TwainTestStateTest, ATextReadsBackIntoTheFieldsItWasWrittenFrom) {
    const TwainTestState written = Sample();
    TwainTestState read{};
    EXPECT_EQ(ReadTestStateText(TestStateText(written), read), 21);
    EXPECT_EQ(TestStateText(read), TestStateText(written));
    EXPECT_EQ(read.areaRight, 2159);
    EXPECT_EQ(read.contrast.minimum, -50);
}

// A text cut short or spoilt fills the fields before the fault and leaves
// the others as they were, as the C library's reading did.
TEST(TwainTestStateTest, AShortOrSpoiltTextFillsOnlyTheFieldsBeforeTheFault) {
    struct Case {
        const char* text;
        int read;
        std::uint32_t flags4;
        std::int32_t areaLeft;
    };
    const Case cases[] = {
        {"", 0, 7, 9},
        {"ff", 1, 7, 9},
        {"ff,80000,0,0,0,12", 6, 0x80000, 12},
        {"ff, 2a ,0", 2, 0x2a, 9},
        {"ff;1,2", 1, 7, 9},
        {"1,2,3,4,5,x", 5, 2, 9},
        {"FFFFFFFF,1,0,0,0,-2147483648", 6, 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TwainTestState state{};
        state.flags4 = 7;
        state.areaLeft = 9;
        EXPECT_EQ(ReadTestStateText(c.text, state), c.read);
        EXPECT_EQ(state.flags4, c.flags4);
        EXPECT_EQ(state.areaLeft, c.areaLeft);
    }
}

TEST(TwainTestStateTest, ANameTooLongForTheFieldKeepsItsTerminator) {
    TwainTestState state{};
    twainport::SetSourceName(state, std::string(60, 'n'));
    EXPECT_EQ(twainport::SourceNameOf(state), std::string(51, 'n'));
    EXPECT_EQ(state.sourceName[51], '\0');
}

}  // namespace
