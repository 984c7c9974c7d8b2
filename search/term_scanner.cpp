/*
 * Builds the tables by which a block scan finds the places where a term may begin. Terms are added
 * after Clear, and Prepare then derives everything from them, so it must run again after any later
 * Add and before scanning. The entries keep pointers to the terms, which must therefore stay alive
 * and unchanged while the scanner is in use.
 */
#include "search/term_scanner.h"

#include <algorithm>

#include "platform/utf8.h"

namespace search {
namespace {

// Returns anything but an ASCII letter unchanged; callers compare the result with the input to
// tell whether there is a second case.
char OtherCase(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

}  // namespace

void TermScanner::Clear() {
    count_ = 0;
    everyPosition_ = false;
    vectorAnchors_ = 0;
    anchorMask_.fill(0);
    dispatchStart_.fill(0);
}

void TermScanner::Add(const SearchTerm& term, int group) {
    // Terms beyond kMaxEntries (720) are dropped without notice.
    if (count_ < kMaxEntries) entries_[count_++] = {&term, group, {}, 0};
}

void TermScanner::SetFirstCharacter(Entry& entry, Mode mode, bool foldCase) {
    const std::string_view text = entry.term->text();
    // Length 0 means no quick test, and MayBeginAt then lets the entry through at every position.
    entry.firstLength = 0;
    if (mode != Mode::Exact || text.empty() || text[0] == ' ') return;
    const std::size_t length = platform::Utf8CharLength(text, 0);
    if (length == 1 && foldCase && OtherCase(text[0]) != text[0]) return;
    std::copy_n(text.begin(), length, entry.first.begin());
    entry.firstLength = static_cast<std::uint8_t>(length);
}

void TermScanner::Prepare(Mode mode, bool foldCase) {
    mode_ = mode;
    anchorMask_.fill(0);
    anchorPairs_.reset();
    anchorSingles_.reset();
    everyPosition_ = false;
    // Each term's characters that a match may begin on.
    const auto eachStart = [&](std::size_t entry, auto&& take) {
        const std::string_view text = entries_[entry].term->text();
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t length = platform::Utf8CharLength(text, pos);
            const auto* character = reinterpret_cast<const unsigned char*>(text.data() + pos);
            take(character, length);
            if (length == 1 && foldCase && OtherCase(text[pos]) != text[pos]) {
                const auto other = static_cast<unsigned char>(OtherCase(text[pos]));
                take(&other, 1);
            }
            // An exact match may start on a leading blank or on the first character after the
            // blanks, so " ab" offers " " and "a". The similarity match goes on through all
            // characters.
            if (mode == Mode::Exact && text[pos] != ' ') break;
            pos += length;
        }
    };
    for (std::size_t entry = 0; entry < count_; ++entry)
        SetFirstCharacter(entries_[entry], mode, foldCase);
    std::array<std::uint16_t, 256> counts{};
    // Counts first, then places: the dispatch rows of each first byte in
    // the order of the terms, each term once.
    for (int pass = 0; pass < 2; ++pass) {
        std::array<std::uint16_t, 256> seen{};
        for (std::size_t entry = 0; entry < count_; ++entry) {
            // A term that need not place any character can match where none of its characters
            // stands, so anchors would miss it.
            if (mode == Mode::Similar && entries_[entry].term->required == 0) everyPosition_ = true;
            std::array<bool, 256> taken{};
            eachStart(entry, [&](const unsigned char* character, std::size_t length) {
                // "あ" is E3 81 82, so byte 82 gets bit 2: the character starts two bytes before
                // it. The pair 81 82 is noted as well.
                anchorMask_[character[length - 1]] |= static_cast<std::uint8_t>(1u << (length - 1));
                if (length == 1)
                    anchorSingles_.set(*character);
                else
                    anchorPairs_.set(character[length - 2] << 8 | character[length - 1]);
                // The similarity match tries all entries and needs no dispatch rows. For the exact
                // match `taken` keeps a term with two leading blanks from being listed twice.
                if (mode == Mode::Similar || taken[*character]) return;
                taken[*character] = true;
                if (pass == 0)
                    ++counts[*character];
                else
                    dispatch_[dispatchStart_[*character] + seen[*character]++] = entries_[entry];
            });
        }
        if (pass == 0) {
            // Running sums turn counts into ranges: two terms on "A" and one on "B", with none
            // before, give rows 0 to 1 and row 2.
            dispatchStart_[0] = 0;
            for (int byte = 0; byte < 256; ++byte)
                dispatchStart_[byte + 1] =
                    static_cast<std::uint16_t>(dispatchStart_[byte] + counts[byte]);
        }
    }
    ListVectorAnchors();
}

// The anchors looked for sixteen bytes at a time, when there are few
// enough: each single byte, and each pair whose last byte is no single.
void TermScanner::ListVectorAnchors() {
    vectorAnchors_ = 0;
    for (int last = 0; last < 256; ++last) {
        if (anchorSingles_.test(last)) {
            if (vectorAnchors_ == kMaxVectorAnchors) break;
            anchors_[vectorAnchors_++] = {static_cast<unsigned char>(last), 0, true};
            // The single-byte test already finds every place with this last byte, so its pairs
            // need no slot.
            continue;
        }
        if (anchorMask_[last] == 0) continue;
        for (int previous = 0; previous < 256; ++previous) {
            if (!anchorPairs_.test(previous << 8 | last)) continue;
            if (vectorAnchors_ == kMaxVectorAnchors) break;
            anchors_[vectorAnchors_++] = {static_cast<unsigned char>(last),
                                          static_cast<unsigned char>(previous), false};
        }
    }
    // A list cut off at 16 would miss matches, so it is discarded and FindFirst checks byte by
    // byte instead.
    if (anchorSingles_.count() + anchorPairs_.count() > kMaxVectorAnchors) vectorAnchors_ = 0;
}

}  // namespace search
