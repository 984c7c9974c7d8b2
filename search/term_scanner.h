// Finds the first start position of a block at which one of a list of
// terms matches, without trying every term at every position: only where
// the text holds a character a term can begin with (its first character,
// after leading blanks, in either ASCII case when case is folded) or, for
// the similarity match, any of its characters. Those characters' last bytes
// are looked for sixteen bytes at a time. The terms keep the order they were
// added in, so the caller tries them in its own order at each position.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "search/search_term.h"
#include "search/text_block.h"

namespace search {

class TermScanner {
public:
    enum class Mode { Exact, Similar };

    struct Entry {
        const SearchTerm* term;
        int group;
        // The first character the text must hold for an exact match, when
        // it is one and the same whatever the case (no blank, no letter with
        // case folded); else empty.
        std::array<unsigned char, 4> first;
        std::uint8_t firstLength;

        // False when the entry's exact match cannot begin at `pos`.
        bool MayBeginAt(const TextBlock& block, std::size_t pos) const {
            if (firstLength == 0) return true;
            if (pos + firstLength > block.size()) return false;
            const unsigned char* text = block.data() + pos;
            for (std::size_t i = 0; i < firstLength; ++i) {
                if (text[i] != first[i]) return false;
            }
            return true;
        }
    };

    static constexpr std::size_t kMaxEntries = 3 * 240;
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    void Clear();
    void Add(const SearchTerm& term, int group);
    // Builds the tables for the added terms.
    void Prepare(Mode mode, bool foldCase);
    bool empty() const { return count_ == 0; }

    // The terms that may match at `pos`, in the order they were added.
    std::span<const Entry> Candidates(const TextBlock& block, std::size_t pos) const {
        if (mode_ == Mode::Similar) return {entries_.data(), count_};
        const unsigned char byte = block.data()[pos];
        return {dispatch_.data() + dispatchStart_[byte],
                dispatch_.data() + dispatchStart_[byte + 1]};
    }

    // The first start position of `block` for which `visit(pos)` is true,
    // or kNone. `visit` is asked only where a term may begin; after a hit it
    // may still be asked for a few earlier positions, each earlier than the
    // last hit.
    template <typename Visit>
    std::size_t FindFirst(const TextBlock& block, Visit&& visit) const;

private:
    static constexpr int kMaxVectorAnchors = 16;
    static constexpr std::size_t kLongestCharacter = 4;

    static void SetFirstCharacter(Entry& entry, Mode mode, bool foldCase);
    void ListVectorAnchors();
    // True when the byte at `q` may end a character a term begins with.
    bool IsAnchor(const unsigned char* data, std::size_t q) const {
        const unsigned char last = data[q];
        return anchorSingles_.test(last) ||
               (q > 0 && anchorMask_[last] != 0 && anchorPairs_.test(data[q - 1] << 8 | last));
    }
    template <typename Visit>
    bool Consider(const TextBlock& block, std::size_t q, std::size_t& best, Visit& visit) const;

    Mode mode_ = Mode::Exact;
    bool everyPosition_ = false;
    std::array<Entry, kMaxEntries> entries_{};
    std::size_t count_ = 0;
    // Bit k of a byte's mask: a term's character may end with this byte
    // k bytes after the position.
    std::array<std::uint8_t, 256> anchorMask_{};
    // The last two bytes of the characters of several bytes (byte before
    // the last × 256 + last), and the single-byte characters.
    std::bitset<65536> anchorPairs_;
    std::bitset<256> anchorSingles_;
    struct Anchor {
        unsigned char last;
        unsigned char previous;
        bool single;
    };
    std::array<Anchor, kMaxVectorAnchors> anchors_{};
    int vectorAnchors_ = 0;
    // The entries that may begin at a position whose first byte is b (each
    // entry has at most three first bytes: a blank, a letter in two cases):
    // dispatch_[dispatchStart_[b]] up to dispatch_[dispatchStart_[b + 1]].
    std::array<std::uint16_t, 257> dispatchStart_{};
    std::array<Entry, 3 * kMaxEntries> dispatch_{};
};

template <typename Visit>
bool TermScanner::Consider(const TextBlock& block, std::size_t q, std::size_t& best,
                           Visit& visit) const {
    if (best != kNone && q > best + kLongestCharacter - 1) return false;
    const unsigned mask = anchorMask_[block.data()[q]];
    for (std::size_t k = 0; k < kLongestCharacter; ++k) {
        if (!(mask & (1u << k)) || q < k) continue;
        const std::size_t pos = q - k;
        if (pos < block.start() || pos >= block.end() || pos >= best) continue;
        if (mode_ == Mode::Exact &&
            dispatchStart_[block.data()[pos]] == dispatchStart_[block.data()[pos] + 1])
            continue;
        const bool starts = k == 0 ? block.CharLength(pos) == 1 && block.IsCharStart(pos)
                                   : block.CharLength(pos) == k + 1;
        if (starts && visit(pos)) best = pos;
    }
    return true;
}

template <typename Visit>
std::size_t TermScanner::FindFirst(const TextBlock& block, Visit&& visit) const {
    std::size_t best = kNone;
    if (count_ == 0) return best;
    if (everyPosition_) {
        for (std::size_t pos = block.start(); pos < block.end(); pos += block.CharLength(pos)) {
            if (visit(pos)) return pos;
        }
        return best;
    }
    const unsigned char* data = block.data();
    const std::size_t limit = std::min(block.size(), block.end() + kLongestCharacter - 1);
    std::size_t q = block.start();
#if defined(__SSE2__)
    if (vectorAnchors_ > 0) {
        if (q == 0 && limit > 0) {
            if (IsAnchor(data, 0) && !Consider(block, 0, best, visit)) return best;
            q = 1;
        }
        __m128i last[kMaxVectorAnchors];
        __m128i previous[kMaxVectorAnchors];
        for (int i = 0; i < vectorAnchors_; ++i) {
            last[i] = _mm_set1_epi8(static_cast<char>(anchors_[i].last));
            previous[i] = _mm_set1_epi8(static_cast<char>(anchors_[i].previous));
        }
        for (; q + sizeof(__m128i) <= limit; q += sizeof(__m128i)) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + q));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + q - 1));
            __m128i found = _mm_setzero_si128();
            for (int i = 0; i < vectorAnchors_; ++i) {
                const __m128i ends = _mm_cmpeq_epi8(chunk, last[i]);
                found = _mm_or_si128(
                    found, anchors_[i].single
                               ? ends
                               : _mm_and_si128(ends, _mm_cmpeq_epi8(before, previous[i])));
            }
            for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(found)); bits != 0;
                 bits &= bits - 1) {
                if (!Consider(block, q + static_cast<std::size_t>(__builtin_ctz(bits)), best,
                              visit))
                    return best;
            }
        }
    }
#endif
    for (; q < limit; ++q) {
        if (IsAnchor(data, q) && !Consider(block, q, best, visit)) return best;
    }
    return best;
}

}  // namespace search
