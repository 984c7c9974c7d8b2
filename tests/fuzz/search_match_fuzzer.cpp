// Feeds any bytes to the term matchers: a byte of options (fold case, the
// block's index, the similarity from 50 to 100), a byte giving the term's
// length, the term, then the text of the block. Every start position of the
// block is tried with each kind and the similarity match: a match never
// runs past the bytes read, and the similarity stays within 0..100.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"
#include "search/fuzzy_matcher.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t options = data[0];
    const std::size_t termSize = std::min<std::size_t>(data[1], size - 2);
    const std::string_view term(reinterpret_cast<const char*>(data + 2), termSize);
    const std::string_view text(reinterpret_cast<const char*>(data + 2 + termSize),
                                size - 2 - termSize);
    if (platform::DisplayWidth(term) > search::kMaxTermWidth || term.size() > search::kMaxTermBytes)
        return 0;

    static search::TextBlock block;
    search::IgnorableCharacters ignorables;
    ignorables.Add("\r");
    ignorables.Add("\n");
    ignorables.Add("　");
    // Block 1 reads its text from the file offset 30,464 on.
    const std::uint64_t index = options & 2 ? 1 : 0;
    const std::string file =
        index == 0 ? std::string(text) : std::string(30464, 'x') + std::string(text);
    block.Assign(file, index);
    search::FuzzyMatcher matcher(block, ignorables);
    matcher.SetFoldCase(options & 1);
    const int similarity = 50 + (options >> 2) % 51;
    matcher.SetSimilarity(similarity);

    search::SearchTerm searchTerm;
    searchTerm.SetText(term);
    const int required = std::max(
        std::min<int>(searchTerm.characters, (similarity * searchTerm.characters + 99) / 100),
        std::min<int>(2, searchTerm.characters));
    for (std::size_t pos = block.start(); pos < block.end(); pos += block.CharLength(pos)) {
        fuzzing::Require(block.IsCharStart(pos));
        matcher.SetPosition(pos);
        const std::size_t left = block.size() - pos;
        for (const auto kind : {search::TermKind::WholeWord, search::TermKind::BeginsWord,
                                search::TermKind::EndsWord, search::TermKind::Anywhere}) {
            const auto length = matcher.MatchKind(term, kind);
            fuzzing::Require(!length || *length <= left);
        }
        const auto similar = matcher.FuzzyMatchAt(searchTerm, required);
        fuzzing::Require(!similar ||
                         (similar->length <= left && similar->length > 0 &&
                          similar->similarity >= similarity && similar->similarity <= 100));
        (void)matcher.GetCharClass(pos);
    }
    return 0;
}
