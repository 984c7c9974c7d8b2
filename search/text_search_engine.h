// The text search over files: prepared once with its options, ignorable
// characters and up to four expressions (three alternatives of which each
// registered one must occur, and one that rules a block out), then run file
// by file. Files are read in blocks into one fixed buffer; nothing is
// allocated per file, block or term. One caller at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_term.h"

namespace search {

enum class HitTextMode { None = 0, AroundHit = 1, FileStart = 2 };

struct SearchHit {
    std::string path;
    // Byte offset of the hit in the file, and its length in bytes.
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    int similarity = 0;
    // Seconds since the epoch.
    std::int64_t modificationTime = 0;
    // Filled in the hit-text modes AroundHit and FileStart.
    std::string hitText;
};

class TextSearchEngine {
public:
    static constexpr int kGroups = 4;
    // A group holds at most 239 terms after its variants are added.
    static constexpr std::size_t kTermSlots = 240;
    static constexpr int kMaxExpressionWidth = 4099;

    TextSearchEngine();
    ~TextSearchEngine();
    TextSearchEngine(const TextSearchEngine&) = delete;
    TextSearchEngine& operator=(const TextSearchEngine&) = delete;

    // Empties the ignorable characters and the terms and sets the default
    // options: hit text around the hit, 128 bytes of it, kind anywhere,
    // width and case folded, similarity 100.
    void InitFulltextSearch();
    void PostFulltextSearch();
    // Flags become 0 or 1; an unknown hit-text mode becomes FileStart, a
    // hit-text length of 256 or more 254 and one below 0 zero; the
    // similarity is clamped to 0..100.
    bool SetSearchParameter(int reserved, int hitTextMode, int hitTextLength, int defaultKind,
                            int foldWidth, int foldCase, int similarity);
    // Adds one character passed over inside a match; false when its list
    // (single-byte or multi-byte, 128 each) is full.
    bool SetSearchIgnorance(std::string_view character);
    // Registers the four expressions (any may be empty): true when at least
    // one term is registered, false when none is or an expression is refused.
    bool RegisterSearchString(std::string_view string1, std::string_view string2 = {},
                              std::string_view string3 = {}, std::string_view string4 = {});
    // True when the file holds a hit; `hit` then describes the first.
    bool DirectSearchFirst(const std::string& path, SearchHit& hit);
    // The same for `text`, the bytes of the file `path` already in memory:
    // nothing is read again, and the hit's modification time is 0.
    bool DirectSearchText(std::string_view text, const std::string& path, SearchHit& hit);
    void PostSearch();

    // The registered terms of a group (0 to 3), in slot order.
    std::size_t TermCount(int group) const;
    const SearchTerm& Term(int group, std::size_t slot) const;
    std::vector<std::string> Terms(int group) const;
    // Blocks read by the last DirectSearchFirst.
    std::uint64_t BlocksRead() const;

private:
    struct State;
    bool RegisterGroup(int group, std::string_view expression);
    bool Append(int group, std::string_view text, TermKind kind);
    bool AddVariant(int group, std::string_view text, TermKind kind);
    bool AddVariants(int group);
    void SortAndCount(int group);
    void Prepare();
    void ClearTerms();
    // Closes the last file; false when no term is registered.
    bool BeginSearch();
    // Searches the blocks of a text of `size` bytes, `read(index)` filling
    // the block `index`; true at the first block with a hit.
    template <typename ReadBlock>
    bool SearchBlocks(std::uint64_t size, ReadBlock&& read);
    bool SearchBlock();
    bool TestPosition(std::size_t pos);
    bool GroupOccurs(int group);
    bool OtherGroupsOccur(int group);
    // `head` is the start of the text, for the FileStart hit text.
    void FillHit(std::string_view head, const std::string& path, std::int64_t modificationTime,
                 SearchHit& hit) const;

    std::unique_ptr<State> state_;
};

}  // namespace search
