// The rule that sends an OCR run to the OCR product or to the engine.
#include "ocr/ocr_engine_choice.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the two inputs and the whole answer expected for them.
struct Case {
    int productClass;
    int setting;
    ocr::OcrEngineChoice expected;
};

TEST(OcrEngineChoiceTest, ClassAndSettingGiveEngineDepthColourLimitAndTheSettingKept) {
    using C = ocr::OcrEngineChoice;
    // Without the product the setting comes back as it was given, and all other fields keep their
    // defaults.
    const C control50Unset{.programSetting = -1};
    const C control50Off{.programSetting = 0};
    const C control50On{.programSetting = 1};
    // With the product the setting kept is 1 even where -1 was given. Class 5 adds the depth to
    // what class 4 keeps; class 7 adds the colour and raises the limit from 50 to 100.
    const C product4{.useProduct = true, .pageLimit = 50, .programSetting = 1};
    const C product5{.useProduct = true, .keepDepth = true, .pageLimit = 50, .programSetting = 1};
    const C product7{.useProduct = true,
                     .keepDepth = true,
                     .keepColour = true,
                     .pageLimit = 100,
                     .programSetting = 1};
    // Setting 0 turns the product off for every class listed, and classes 0 and 1 do not get it
    // with any setting. Class 6 behaves as class 5.
    const Case cases[] = {
        {0, -1, control50Unset}, {0, 0, control50Off}, {0, 1, control50On},
        {1, -1, control50Unset}, {1, 0, control50Off}, {1, 1, control50On},
        {4, -1, product4},       {4, 0, control50Off}, {4, 1, product4},
        {5, -1, product5},       {5, 0, control50Off}, {5, 1, product5},
        {6, -1, product5},       {6, 0, control50Off}, {6, 1, product5},
        {7, -1, product7},       {7, 0, control50Off}, {7, 1, product7},
    };
    for (const Case& c : cases) {
        const C choice = ocr::ChooseOcrEngine(c.productClass, c.setting);
        SCOPED_TRACE("class " + std::to_string(c.productClass) + ", setting " +
                     std::to_string(c.setting));
        EXPECT_EQ(choice.useProduct, c.expected.useProduct);
        EXPECT_EQ(choice.keepDepth, c.expected.keepDepth);
        EXPECT_EQ(choice.keepColour, c.expected.keepColour);
        EXPECT_EQ(choice.pageLimit, c.expected.pageLimit);
        EXPECT_EQ(choice.programSetting, c.expected.programSetting);
    }
}

}  // namespace
