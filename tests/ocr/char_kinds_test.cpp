/*
 * Checks how single characters are sorted into kinds and how a choice of kinds becomes the set of
 * characters a recognition must leave out. The second test feeds that set back into CharKindOf, so
 * the two functions have to agree.
 */
#include "ocr/char_kinds.h"

#include <gtest/gtest.h>

#include "ocr/ocr_engine.h"

namespace {

TEST(CharKindsTest, KindsOfCharacters) {
    struct Case {
        char32_t c;
        short kind;
        bool japanese;
    };
    // Width does not change the kind but decides the script: '7' is not Japanese, '７' is. Both
    // spaces have kind 0.
    const Case cases[] = {
        {U'あ', ocr::kHiragana, true},
        {U'ア', ocr::kKatakana, true},
        {U'ｱ', ocr::kKatakana, true},
        {U'ー', ocr::kKatakana, true},
        {U'漢', ocr::kKanji, true},
        {U'々', ocr::kKanji, true},
        {U'7', ocr::kDigits, false},
        {U'７', ocr::kDigits, true},
        {U'a', ocr::kLatinLetters, false},
        {U'Ｚ', ocr::kLatinLetters, true},
        {U'。', ocr::kSymbols, true},
        {U'(', ocr::kSymbols, false},
        {U'・', ocr::kSymbols, true},
        {U' ', 0, false},
        {U'\u3000', 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ocr::CharKindOf(c.c), c.kind) << static_cast<int>(c.c);
        EXPECT_EQ(ocr::IsJapanese(c.c), c.japanese) << static_cast<int>(c.c);
    }
}

// What a recognition leaves out is exactly the unticked kinds.
TEST(CharKindsTest, TheCharactersLeftOutAreThoseOfTheUntickedKinds) {
    EXPECT_EQ(ocr::CharactersOutside(0), "");
    EXPECT_EQ(ocr::CharactersOutside(ocr::kAllKinds), "");
    // Kinds are single bits, so doubling visits each of them up to kSymbols.
    for (short kind = 1; kind <= ocr::kSymbols; kind *= 2) {
        const std::u32string left = ocr::CodePoints(ocr::CharactersOutside(ocr::kAllKinds & ~kind));
        // An empty set would pass the loop below unchecked.
        ASSERT_FALSE(left.empty()) << kind;
        for (char32_t c : left)
            ASSERT_EQ(ocr::CharKindOf(c), kind) << static_cast<int>(c);
    }
}

}  // namespace
