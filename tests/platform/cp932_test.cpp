#include "platform/cp932.h"

#include <gtest/gtest.h>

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
    for (int i = 0; i < 5000; ++i) {
        cp932 += "\x83\x5C";
        utf8 += "ソ";
    }
    EXPECT_EQ(platform::Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932Test, TextOfUnknownEncodingPrefersUtf8) {
    EXPECT_EQ(platform::TextFromUnknownEncoding("表"), "表");
    EXPECT_EQ(platform::TextFromUnknownEncoding("\x95\x5C"), "表");
    EXPECT_EQ(platform::TextFromUnknownEncoding("\x83"), std::nullopt);
}

}  // namespace
