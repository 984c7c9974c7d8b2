#include "search/text_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character is a start position in exactly one block: a block whose
// offset falls inside a character starts its walk after that character.
using search::TextBlock;

TEST(TextBlockTest, BlockStartingInsideACharacterStartsAfterIt) {
    const struct {
        std::size_t before;
        std::string character;
        std::uint64_t start;
    } rows[] = {{30719, "本", 30722},   {30718, "本", 30721},       {30720, "本", 30720},
                {30717, "🙂", 30721}, {30719, "\xE6\x9C", 30720}, {30719, "\xF0\x9F\x99", 30720},
                {30716, "🙂", 30720}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        TextBlock block;
        block.Assign(std::string(row.before, 'a') + row.character + "abc", 1);
        EXPECT_EQ(block.fileOffset() + block.start(), row.start);
        EXPECT_EQ(block.fileOffset() + block.end(), row.before + row.character.size() + 3);
    }
}

}  // namespace
