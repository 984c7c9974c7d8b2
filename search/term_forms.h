// The variant forms of a search term that folding width and case adds: the
// full-width and half-width forms, the small-letter and large-letter forms
// (ASCII and full-width letters, small and large kana) and the capitalised
// form. Its tables are made once per process from their CP932 codes, so
// that text converted from CP932 files meets them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

class TermForms {
public:
    static const TermForms& Instance();

    // Each half-width character in its full-width form: a voiced pair
    // (ｶﾞ) as one kana (ガ), a long-vowel mark or minus after a katakana as
    // "ー"; other characters stay.
    std::string FullWidth(std::string_view term) const;
    // Each full-width character that has a half-width form in it.
    std::string HalfWidth(std::string_view term) const;
    std::string SmallLetters(std::string_view term) const;
    std::string LargeLetters(std::string_view term) const;
    // For a term that begins with a lower-case ASCII letter: that letter
    // upper-cased and every further ASCII letter lower-cased.
    static std::optional<std::string> Capitalised(std::string_view term);

    struct TableSizes {
        std::size_t singleToFullWidth;
        std::size_t voicedPairs;
        std::size_t kanaPairs;
    };
    TableSizes Sizes() const;

    struct Row {
        std::string from;
        std::string to;
    };

private:
    enum class Case { Small, Large };

    TermForms();
    std::string ChangeLetters(std::string_view term, Case to) const;
    static std::string ChangeLetter(std::string_view character, Case to);

    // Table A: single-byte character to full width, in order of the byte.
    std::vector<Row> single_;
    // Table B: voiced half-width pair to full-width kana.
    std::vector<Row> voiced_;
    // Table C: kana pair with its small kana to the same with the large one.
    std::vector<Row> kana_;
};

}  // namespace search
