/*
 * Checks how the OCR parameters pass between the record and the profile file: the defaults of an
 * empty profile, the key names and values on disk, the masking of CharAttr, and the settings laid
 * over the profile's values. Each test has its own temporary folder, so the profile starts without
 * keys.
 */
#include "ocr/ocr_params.h"

#include <gtest/gtest.h>

#include "app/core/profile_store.h"
#include "tests/support/test_environment.h"

namespace {

class OcrParamsTest : public testing::Test {
protected:
    testing_support::TempDir dir;
    // Built from `dir`, so it must be declared after it.
    std::string file = dir / "MortenaB.conf";
};

}  // namespace

TEST_F(OcrParamsTest, KeysRoundTripWithTheirDefaults) {
    {
        // No file exists yet, so the defaults are what is read: all six kind bits (63) and zero
        // elsewhere.
        const ProfileStore empty(file);
        EXPECT_EQ(ocr::ReadOcrParams(empty), (ocr::OcrParams{.CharAttr = 63}));
        EXPECT_EQ(ocr::ReadOcrOutputTo(empty), 0);
    }
    const ocr::OcrParams chosen{.Language = 1,
                                .Form = 2,
                                .LetterDirection = 4,
                                .CharAttr = 0b101001,
                                .InsertCRMode = 1,
                                .BlancOutMode = 1,
                                .HankakuOutMode = 1};
    {
        ProfileStore profile(file);
        ocr::WriteOcrParams(profile, chosen);
        ocr::WriteOcrOutputTo(profile, 1);
        ASSERT_TRUE(profile.Sync());
    }
    // A new store on the same path shows that the values came back from the file and not from the
    // writer's memory.
    const ProfileStore reread(file);
    EXPECT_EQ(ocr::ReadOcrParams(reread), chosen);
    EXPECT_EQ(ocr::ReadOcrOutputTo(reread), 1);
    // The key names other programs' settings files carry.
    const std::string text = testing_support::ReadFile(file);
    // CharAttr is written in decimal: 0b101001 is 32 + 8 + 1 = 41.
    for (const char* key :
         {"OcrParamLanguage=1", "OcrParamForm=2", "OcrParamLetterDirection=4",
          "OcrParamCharAttr=41", "OcrParamInsertCRMode=1", "OcrParamBlancOutMode=1",
          "OcrParamHankakuOutMode=1", "OcrParamOutputTo=1"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(OcrParamsTest, CharAttrKeepsOnlyTheSixKinds) {
    struct Case {
        int stored;
        int read;
    };
    // Only the low six bits count: 0x41 is 64 + 1 and reads as 1, and -1 has all bits set and
    // reads as 63. A stored 0 stays 0 and is not replaced by the default.
    for (const Case c : {Case{255, 63}, Case{0x41, 1}, Case{0, 0}, Case{-1, 63}}) {
        ProfileStore profile(file);
        profile.WriteInt("OcrParamCharAttr", c.stored);
        EXPECT_EQ(ocr::ReadOcrParams(profile).CharAttr, c.read) << c.stored;
    }
}

// KankyoOCRLanguage and KankyoOCRStringType replace the language and the
// half-width choice unless they are 2, which leaves the profile's keys.
TEST_F(OcrParamsTest, MainFrameSettingsOverrideLanguageAndHalfWidthUnlessTwo) {
    struct Case {
        const char* name;
        int languageSetting;
        int stringTypeSetting;
        int language;
        int hankaku;
    };
    const Case cases[] = {
        {"both from the keys", 2, 2, 1, 1},
        {"Japanese over the key", 0, 2, 0, 1},
        {"full-width over the key", 2, 0, 1, 0},
        {"both set", 0, 0, 0, 0},
    };
    ProfileStore profile(file);
    // The keys hold 1 and the overriding settings 0, so each result shows which of the two was
    // used.
    profile.WriteInt("OcrParamLanguage", 1);
    profile.WriteInt("OcrParamHankakuOutMode", 1);
    profile.WriteInt("OcrParamForm", 2);
    for (const Case& c : cases) {
        // Read afresh for each case, because ApplyOcrSettings() changes the record in place.
        ocr::OcrParams params = ocr::ReadOcrParams(profile);
        ocr::ApplyOcrSettings(params, c.languageSetting, c.stringTypeSetting);
        EXPECT_EQ(params.Language, c.language) << c.name;
        EXPECT_EQ(params.HankakuOutMode, c.hankaku) << c.name;
        EXPECT_EQ(params.Form, 2) << c.name;
    }
}
