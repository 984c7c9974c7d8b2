// The tests the text search makes at one start position of a block: the
// exact comparison of a term with the text (passing over ignorable
// characters once begun, and ASCII case on request), the word-boundary tests
// of the term kinds through the character classes, and the similarity match.
// Works in place on the block; allocates nothing.
#pragma once

#include <cstddef>
#include <optional>

#include "search/cp932_char_table.h"
#include "search/ignorable_characters.h"
#include "search/search_term.h"
#include "search/text_block.h"

namespace search {

struct SimilarMatch {
    std::size_t length;
    int similarity;
};

class FuzzyMatcher {
public:
    FuzzyMatcher(const TextBlock& block, const IgnorableCharacters& ignorables)
        : block_(block), ignorables_(ignorables), table_(Cp932CharTable::Instance()) {}

    void SetFoldCase(bool foldCase) { foldCase_ = foldCase; }
    void SetSimilarity(int percent) { similarity_ = percent; }
    void SetPosition(std::size_t pos) { pos_ = pos; }

    // The number of text bytes the term matches at the position, up to and
    // including its last matched character.
    std::optional<std::size_t> CompareTermAt(std::string_view term) const;
    std::optional<std::size_t> MatchWholeWord(std::string_view term) const;
    std::optional<std::size_t> MatchWordStart(std::string_view term) const;
    std::optional<std::size_t> MatchWordEnd(std::string_view term) const;
    // The comparison with the boundary test of the term's kind.
    std::optional<std::size_t> MatchKind(std::string_view term, TermKind kind) const;

    // The similarity match of `term`, which must place `required` of its
    // characters; a hit when its similarity reaches the set percent.
    std::optional<SimilarMatch> FuzzyMatchAt(const SearchTerm& term, int required) const;

    CharClass GetCharClass(std::size_t pos) const;

private:
    bool FailsWordStart() const;
    bool FailsWordEnd(std::size_t length) const;
    bool IsIgnorable(std::size_t pos, std::size_t length) const {
        return ignorables_.Contains(block_.data() + pos, length);
    }
    std::size_t CountCharacters(std::size_t from, std::size_t to) const;

    const TextBlock& block_;
    const IgnorableCharacters& ignorables_;
    const Cp932CharTable& table_;
    bool foldCase_ = false;
    int similarity_ = 100;
    std::size_t pos_ = 0;
};

}  // namespace search
