/*
 * Pins the conversions between CP932 and UTF-8, first with fixed byte strings and then across the
 * whole code space. A refused input gives std::nullopt, so it stays distinct from empty input,
 * which converts to an empty string. The exhaustive test builds its characters with Cp932ToUtf8
 * and sends them back through Utf8ToCp932, so the second direction is judged by the results of the
 * first.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Cp932Test, ConvertsCharactersWhoseTrailByteIsAnAsciiCode) {
    // ソ and 表 end in 0x5C (backslash), ポ in 0x7C (bar).
    EXPECT_EQ(platform::Cp932ToUtf8("\x83\x5C\x95\x5C\x83\x7C"), "ソ表ポ");
    EXPECT_EQ(platform::Cp932ToUtf8("\x87\x40"), "①");
    EXPECT_EQ(platform::Cp932ToUtf8("\xFB\xFC"), "髙");
    EXPECT_EQ(platform::Cp932ToUtf8("abc\xB1"), "abcｱ");
    EXPECT_EQ(platform::Cp932ToUtf8(""), "");
}

TEST(Cp932Test, RefusesBytesThatAreNotCp932) {
    EXPECT_EQ(platform::Cp932ToUtf8("\x83"), std::nullopt);      // lead byte at the end
    EXPECT_EQ(platform::Cp932ToUtf8("\x81\x20"), std::nullopt);  // bad trail byte
}

TEST(Cp932Test, LongTextIsConvertedWhole) {
    std::string cp932;
    std::string utf8;
    // The 5000 repeats make 10000 bytes of CP932 and 15000 of UTF-8, since ソ takes two bytes in
    // one and three in the other.
    for (int i = 0; i < 5000; ++i) {
        cp932 += "\x83\x5C";
        utf8 += "ソ";
    }
    EXPECT_EQ(platform::Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932Test, TextOfUnknownEncodingPrefersUtf8) {
    EXPECT_EQ(platform::TextFromUnknownEncoding("表"), "表");
    // 0x95 is a continuation byte in UTF-8 and cannot start a character, so this text is read as
    // CP932. The lone 0x83 below fits neither encoding.
    EXPECT_EQ(platform::TextFromUnknownEncoding("\x95\x5C"), "表");
    EXPECT_EQ(platform::TextFromUnknownEncoding("\x83"), std::nullopt);
}

}  // namespace

namespace {

// Every character of CP932: the single bytes and each two-byte code that
// converts to one character.
std::vector<std::string> Cp932Characters() {
    std::vector<std::string> characters;
    for (int byte = 0x20; byte <= 0xDF; ++byte) {
        // Leaves 0x20 to 0x7E and 0xA1 to 0xDF, 158 bytes in all. The next line dereferences the
        // result unchecked, so each byte let through must convert on its own.
        if (byte == 0x7F || (byte >= 0x80 && byte < 0xA1)) continue;
        characters.push_back(*platform::Cp932ToUtf8(std::string(1, static_cast<char>(byte))));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
            const auto character = platform::Cp932ToUtf8(std::string_view(code, 2));
            if (character) characters.push_back(*character);
        }
    }
    return characters;
}

TEST(Cp932Test, EveryCharacterCp932HoldsRoundTrips) {
    const std::vector<std::string> characters = Cp932Characters();
    ASSERT_GT(characters.size(), 7000u);
    for (const std::string& character : characters) {
        SCOPED_TRACE(character);
        EXPECT_TRUE(platform::IsCp932Character(character));
        const auto cp932 = platform::Utf8ToCp932(character);
        ASSERT_TRUE(cp932.has_value());
        // Characters are compared, not bytes: CP932 has two codes for some characters, so the
        // encoder may return a different code from the one read.
        EXPECT_EQ(platform::Cp932ToUtf8(*cp932), character);
    }
}

TEST(Cp932Test, CharactersCp932CannotHoldAreRefused) {
    for (const std::string_view text : {"🙂", "𠮷", "a🙂", "\xE6\x9C"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::Utf8ToCp932(text), std::nullopt);
        EXPECT_FALSE(platform::IsCp932Character(text));
    }
    EXPECT_FALSE(platform::IsCp932Character("ab"));
    EXPECT_FALSE(platform::IsCp932Character(""));
    EXPECT_EQ(platform::Utf8ToCp932("ソ表ａｱ"), "\x83\x5C\x95\x5C\x82\x81\xB1");
}

}  // namespace
