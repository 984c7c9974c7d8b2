// "TwainScanner.ini" as the front end reads it: leading integers, present
// meaning non-empty, values cut to the read buffer, and the rectangles of
// [PREVIEW] read as left, right, top, bottom.
#include "scanfront/scanner_settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/private_profile.h"
#include "tests/support/test_environment.h"

namespace {

class ScannerSettingsTest : public ::testing::Test {
protected:
    // Declared before settings_, whose initialiser uses the folder's path; swapping the two would
    // read an unconstructed member.
    testing_support::TempDir folder_;
    scanfront::ScannerSettings settings_{folder_ / "TwainScanner.ini"};
};

TEST_F(ScannerSettingsTest, TheFileLiesInTheScannerSettingsFolder) {
    testing_support::TempDir config;
    // Points the configuration folder at a temporary one for this test, so the expected path does
    // not depend on the user's environment.
    testing_support::ScopedEnvironment home("XDG_CONFIG_HOME", config.path());
    EXPECT_EQ(scanfront::ScannerSettings::InSettingsFolder().file(),
              config.path() + "/Corvanta/scanner/TwainScanner.ini");
}

TEST_F(ScannerSettingsTest, NumbersAreLeadingIntegersOfPresentValues) {
    // Presence and parsing are separate: "abc" is present and reads as 0, whereas an empty or
    // missing value reads as nullopt. Numbers too large for an int stop at INT_MAX or INT_MIN.
    const struct {
        const char* text;  // null: missing
        std::optional<int> read;
    } cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"400", 400},
        {" 300", 300},
        {"400 dpi", 400},
        {"-128", -128},
        {"+5", 5},
        {"abc", 0},
        {"0", 0},
        {"99999", 99999},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        if (c.text) {
            ASSERT_TRUE(settings_.Write("CTL PANEL", "SCAN DPI", c.text));
        } else {
            // Every case uses the same key, so a missing value is made by deleting it, wherever
            // the case stands in the table.
            platform::profile::DeleteKey("CTL PANEL", "SCAN DPI", settings_.file());
        }
        EXPECT_EQ(settings_.ReadInt("CTL PANEL", "SCAN DPI"), c.read)
            << (c.text ? c.text : "missing");
        // The default 6 is used only when there is no value; "abc" and "0" still give 0.
        EXPECT_EQ(settings_.ReadInt("CTL PANEL", "SCAN DPI", 6), c.read.value_or(6));
        EXPECT_EQ(settings_.IsPresent("CTL PANEL", "SCAN DPI"), c.read.has_value());
    }
}

TEST_F(ScannerSettingsTest, ReadsStopAtTheBufferOnACharacterBoundary) {
    const std::string ascii(150, 'a');
    // The kana takes three bytes in UTF-8 and starts after byte 98, while a read returns at most
    // 99 bytes. The whole character is dropped, leaving 98 bytes instead of a broken one.
    const std::string kana = std::string(98, 'b') + "濃";  // the character would end at byte 101
    ASSERT_TRUE(settings_.Write("SCANNER SET", "SCANNER SECNAME", ascii));
    EXPECT_EQ(settings_.Read("SCANNER SET", "SCANNER SECNAME"), ascii.substr(0, 99));
    ASSERT_TRUE(settings_.Write("SCANNER SET", "SCANNER SECNAME", kana));
    EXPECT_EQ(settings_.Read("SCANNER SET", "SCANNER SECNAME"), std::string(98, 'b'));
    EXPECT_EQ(settings_.Read("SCANNER SET", "SCANNER DLLNAME"), "");
}

TEST_F(ScannerSettingsTest, RectanglesNeedAllFourParts) {
    using scanfront::PreviewRect;
    // The number of parts decides, not their content: three parts are refused, a fifth is ignored,
    // and parts without digits, even empty ones, count as 0.
    const struct {
        const char* text;
        std::optional<PreviewRect> read;
    } cases[] = {
        {"10,200,20,300", PreviewRect{10, 200, 20, 300}},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"1,2,3,4,5", PreviewRect{1, 2, 3, 4}},
        {"a,b,c,d", PreviewRect{0, 0, 0, 0}},
        {",,,", PreviewRect{0, 0, 0, 0}},
        {" 5, 6 ,7,8x", PreviewRect{5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        settings_.Write("PREVIEW", "RECT", c.text);
        EXPECT_EQ(settings_.ReadRect("PREVIEW", "RECT"), c.read) << c.text;
    }
}

TEST_F(ScannerSettingsTest, ARectangleOfNoWidthOrHeightIsEmpty) {
    // The order is left, right, top, bottom, so the last case has a right edge of 40 before a left
    // edge of 50 and counts as empty, not as negative width.
    const struct {
        scanfront::PreviewRect rect;
        bool empty;
    } cases[] = {{{0, 640, 0, 480}, false},
                 {{0, 0, 0, 480}, true},
                 {{0, 640, 10, 10}, true},
                 {{50, 40, 0, 480}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.IsEmpty(), c.empty) << c.rect.left << "," << c.rect.right;
    }
}

TEST_F(ScannerSettingsTest, WrittenValuesReadBack) {
    ASSERT_TRUE(settings_.WriteInt("CTL PANEL", "NOUDO", -128));
    ASSERT_TRUE(settings_.WriteRect("PREVIEW", "FULLRECT", {0, 640, 0, 480}));
    EXPECT_EQ(settings_.Read("CTL PANEL", "NOUDO"), "-128");
    EXPECT_EQ(settings_.Read("PREVIEW", "FULLRECT"), "0,640,0,480");
    // Section and key are matched without regard to case: the lower-case names find what was
    // written in capitals.
    EXPECT_EQ(settings_.ReadRect("preview", "fullrect"), (scanfront::PreviewRect{0, 640, 0, 480}));
}

}  // namespace
