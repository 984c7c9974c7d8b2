/*
 * Searches text block by block for terms joined by "and" and "not". Registration parses each
 * expression into its group, adds width and case variants, sorts the terms and builds the
 * scanners. A search then reads blocks in order and stops at the first position where a term of
 * groups 1 to 3 matches while the other filled ones of these groups occur in the same block; a
 * block in which group 4 occurs is passed over. Options shape the variants and scanners, so they
 * must be set before the expressions are registered. The hit text is cut from the block still
 * loaded in State.
 */
#include "search/text_search_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/utf8.h"
#include "search/expression_parser.h"
#include "search/fuzzy_matcher.h"
#include "search/ignorable_characters.h"
#include "search/term_forms.h"
#include "search/term_scanner.h"
#include "search/text_block.h"

namespace search {
namespace {

// A hit-text length that does not fit its room of 256 bytes becomes 254.
constexpr int kHitTextRoom = 256;
constexpr int kMaxHitTextLength = 254;
// The file's start the FileStart hit text is taken from.
constexpr std::size_t kFileStartBytes = 2048;

// Bytes of 0x80 and above count as text, so no part of a multi-byte UTF-8 character is taken for a
// control.
bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

struct Options {
    bool reserved = true;
    HitTextMode hitTextMode = HitTextMode::AroundHit;
    int hitTextLength = 128;
    int defaultKind = static_cast<int>(TermKind::Anywhere);
    bool foldWidth = true;
    bool foldCase = true;
    int similarity = 100;
};

// A match inside the loaded block: pos counts from the start of the buffer, and FillHit adds the
// block's file offset to it.
struct Hit {
    std::size_t pos = 0;
    std::size_t length = 0;
    int similarity = 0;
};

// What is known of a group in the current block. Unknown means that the block has not been scanned
// for it yet.
enum class Occurrence : std::uint8_t { Unknown, Absent, Present };

}  // namespace

// Owns the open descriptor, so it cannot be copied: two copies would close the same one. The
// matcher is built from block and ignorables and therefore has to stay declared after both.
struct TextSearchEngine::State {
    State() : matcher(block, ignorables) {}
    ~State() { CloseFile(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Setting fd to -1 makes a second call harmless; the destructor, BeginSearch and PostSearch
    // all call this without knowing whether a file is open.
    void CloseFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // The file being searched, open from the start of DirectSearchFirst to
    // its end (or to PostSearch).
    int fd = -1;
    Options options;
    IgnorableCharacters ignorables;
    // Only the first counts[group] slots of a group are in use. Slots beyond that may still hold
    // terms of an earlier registration, since ClearTerms resets the counts and not the terms.
    std::array<std::array<SearchTerm, kTermSlots>, kGroups> groups{};
    std::array<std::size_t, kGroups> counts{};
    // Groups 1 to 3 in the search order (widest first), and each group.
    TermScanner order;
    std::array<TermScanner, kGroups> groupScanners;
    TextBlock block;
    FuzzyMatcher matcher;
    // Valid for one block only; SearchBlock sets it back to Unknown before each scan.
    std::array<Occurrence, kGroups> occurrences{};
    Hit hit;
    std::uint64_t blocksRead = 0;
};

TextSearchEngine::TextSearchEngine() : state_(std::make_unique<State>()) {
    InitFulltextSearch();
}

// Defaulted here and not in the header, because unique_ptr needs the complete State to delete it.
TextSearchEngine::~TextSearchEngine() = default;

void TextSearchEngine::InitFulltextSearch() {
    state_->ignorables.Clear();
    state_->options = Options{};
    ClearTerms();
    PostSearch();
}

void TextSearchEngine::PostFulltextSearch() {}

// Variants, required counts and scanner modes are made from these options during registration,
// while TestPosition reads the similarity at search time. A change after RegisterSearchString
// would leave the two at odds until the expressions are registered again.
bool TextSearchEngine::SetSearchParameter(int reserved, int hitTextMode, int hitTextLength,
                                          int defaultKind, int foldWidth, int foldCase,
                                          int similarity) {
    Options& options = state_->options;
    options.reserved = reserved != 0;
    options.hitTextMode = hitTextMode < 0 || hitTextMode > 2
                              ? HitTextMode::FileStart
                              : static_cast<HitTextMode>(hitTextMode);
    // A length of 255 still fits and is kept, while 256 becomes 254.
    options.hitTextLength =
        hitTextLength >= kHitTextRoom ? kMaxHitTextLength : std::max(0, hitTextLength);
    options.defaultKind = defaultKind;
    options.foldWidth = foldWidth != 0;
    options.foldCase = foldCase != 0;
    options.similarity = std::clamp(similarity, 0, 100);
    return true;
}

bool TextSearchEngine::SetSearchIgnorance(std::string_view character) {
    return state_->ignorables.Add(character);
}

void TextSearchEngine::ClearTerms() {
    state_->counts.fill(0);
    state_->order.Clear();
    for (TermScanner& scanner : state_->groupScanners)
        scanner.Clear();
}

// All or nothing: one refused expression drops the terms of the groups before it as well. A term
// in the fourth group alone is enough for true, but the search order is then empty and BeginSearch
// turns every file away.
bool TextSearchEngine::RegisterSearchString(std::string_view string1, std::string_view string2,
                                            std::string_view string3, std::string_view string4) {
    ClearTerms();
    PostSearch();
    const std::array<std::string_view, kGroups> expressions = {string1, string2, string3, string4};
    for (int group = 0; group < kGroups; ++group) {
        if (!RegisterGroup(group, expressions[group])) {
            ClearTerms();
            return false;
        }
    }
    // Has to wait for all four groups, because the search order mixes the terms of the first three
    // by width.
    Prepare();
    for (int group = 0; group < kGroups; ++group) {
        for (std::size_t slot = 0; slot < state_->counts[group]; ++slot) {
            if (state_->groups[group][slot].size > 0) return true;
        }
    }
    return false;
}

// An empty expression is accepted and leaves its group without terms, which later puts no
// condition on a block. Variants are added before the sort, so they are ordered by width together
// with the parsed terms.
bool TextSearchEngine::RegisterGroup(int group, std::string_view expression) {
    if (expression.empty()) return true;
    if (platform::DisplayWidth(expression) > kMaxExpressionWidth) return false;
    const ParsedExpression parsed =
        ParseExpression(expression, static_cast<TermKind>(state_->options.defaultKind));
    // A negative parse result marks a refused expression; other results go on with the terms
    // found.
    if (static_cast<int>(parsed.result) < 0) return false;
    for (const ParsedTerm& term : parsed.terms) {
        if (!Append(group, term.text, term.kind)) return false;
    }
    if (!AddVariants(group)) return false;
    SortAndCount(group);
    return true;
}

// Takes the next free slot, or refuses the term, and with it the whole registration. The required
// count is not set here; SortAndCount does that once the group is complete.
bool TextSearchEngine::Append(int group, std::string_view text, TermKind kind) {
    std::size_t& count = state_->counts[group];
    const std::size_t width = platform::DisplayWidth(text);
    // With 238 terms one more fits; with 239 the test is 240 >= 240 and the term is refused.
    if (count + 1 >= kTermSlots || width > kMaxTermWidth || text.size() > kMaxTermBytes)
        return false;
    SearchTerm& term = state_->groups[group][count++];
    term.SetText(text);
    term.kind = kind;
    return true;
}

bool TextSearchEngine::AddVariant(int group, std::string_view text, TermKind kind) {
    for (std::size_t slot = 0; slot < state_->counts[group]; ++slot) {
        // Texts alone are compared, so a variant equal to a term of another kind is not added
        // either. A duplicate is no failure and uses up no slot.
        if (state_->groups[group][slot].text() == text) return true;
    }
    return Append(group, text, kind);
}

// Full-width then half-width forms of the parsed terms; then small-letter
// and large-letter forms of all terms so far; then capitalised forms.
bool TextSearchEngine::AddVariants(int group) {
    const TermForms& forms = TermForms::Instance();
    const auto& terms = state_->groups[group];
    // The count is fixed before a pass starts, so forms added during it are not transformed again
    // by the same pass. A form that comes back empty adds nothing.
    const auto addForms = [&](std::size_t count, auto form) {
        for (std::size_t slot = 0; slot < count; ++slot) {
            const std::string variant = form(std::string(terms[slot].text()));
            if (!variant.empty() && !AddVariant(group, variant, terms[slot].kind)) return false;
        }
        return true;
    };
    const Options& options = state_->options;
    const std::size_t parsed = state_->counts[group];
    if (options.foldWidth &&
        !(addForms(parsed, [&](const std::string& t) { return forms.FullWidth(t); }) &&
          addForms(parsed, [&](const std::string& t) { return forms.HalfWidth(t); })))
        return false;
    if (!options.foldCase) return true;
    // One parsed term with distinct full-width and half-width forms makes this 3, and both the
    // small-letter and the large-letter pass then run over slots 0 to 2.
    const std::size_t widened = state_->counts[group];
    return addForms(widened, [&](const std::string& t) { return forms.SmallLetters(t); }) &&
           addForms(widened, [&](const std::string& t) { return forms.LargeLetters(t); }) &&
           addForms(state_->counts[group],
                    [&](const std::string& t) { return TermForms::Capitalised(t).value_or(""); });
}

// Widest first: for each slot in turn the widest term at or after it (the
// earliest of equals) is swapped into it. Then each term's required count
// of characters for the similarity match.
void TextSearchEngine::SortAndCount(int group) {
    auto& terms = state_->groups[group];
    const std::size_t count = state_->counts[group];
    for (std::size_t slot = 0; slot < count; ++slot) {
        std::size_t widest = slot;
        for (std::size_t other = slot + 1; other < count; ++other) {
            // The strict comparison keeps the earliest of equally wide terms.
            if (terms[other].width > terms[widest].width) widest = other;
        }
        if (widest != slot) std::swap(terms[slot], terms[widest]);
    }
    const int similarity = state_->options.similarity;
    for (std::size_t slot = 0; slot < count; ++slot) {
        SearchTerm& term = terms[slot];
        int required = term.characters;
        if (similarity < 100) {
            // Rounded up: 70 percent of 4 characters is (280 + 99) / 100 = 3. At 10 percent of 5
            // the result is 1, which the next line raises to 2, so that a single shared character
            // does not make a longer term match.
            required = std::min<int>(term.characters, (similarity * term.characters + 99) / 100);
            if (term.characters >= 2) required = std::max(required, 2);
        }
        term.required = static_cast<std::uint8_t>(required);
    }
}

// The search order: groups 1 to 3 by width, widest first, then in group
// and slot order.
void TextSearchEngine::Prepare() {
    State& state = *state_;
    // One pass per width gives the order without a further sort. Append refuses terms wider than
    // kMaxTermWidth, so none is missed at the top, and terms of width zero stay out. The fourth
    // group is left out because it never yields a hit.
    for (int width = kMaxTermWidth; width >= 1; --width) {
        for (int group = 0; group < kGroups - 1; ++group) {
            for (std::size_t slot = 0; slot < state.counts[group]; ++slot) {
                if (state.groups[group][slot].width == width)
                    state.order.Add(state.groups[group][slot], group);
            }
        }
    }
    const bool foldCase = state.options.foldCase;
    state.order.Prepare(
        state.options.similarity < 100 ? TermScanner::Mode::Similar : TermScanner::Mode::Exact,
        foldCase);
    for (int group = 0; group < kGroups; ++group) {
        for (std::size_t slot = 0; slot < state.counts[group]; ++slot) {
            if (state.groups[group][slot].width > 0)
                state.groupScanners[group].Add(state.groups[group][slot], group);
        }
        // Exact even when the similarity is below 100, since GroupOccurs tests these terms with
        // MatchKind and not with the fuzzy match.
        state.groupScanners[group].Prepare(TermScanner::Mode::Exact, foldCase);
    }
    state.matcher.SetFoldCase(foldCase);
    state.matcher.SetSimilarity(state.options.similarity);
}

// Also clears the block count, so BlocksRead has to be asked before this call.
void TextSearchEngine::PostSearch() {
    state_->CloseFile();
    state_->hit = Hit{};
    state_->blocksRead = 0;
}

bool TextSearchEngine::BeginSearch() {
    state_->CloseFile();
    state_->blocksRead = 0;
    return !state_->order.empty();
}

// Blocks are read in ascending order, so the first one with a hit ends the search. A read that
// yields nothing ends it too, for instance when the file has become shorter since its size was
// taken.
template <typename ReadBlock>
bool TextSearchEngine::SearchBlocks(std::uint64_t size, ReadBlock&& read) {
    State& state = *state_;
    // The extra block covers the remainder. A size of exactly 30,720 gives 2 blocks, the second
    // holding only context and no start positions; an empty text gives 1, whose read returns
    // false.
    const std::uint64_t blocks = size / TextBlock::kBlockBytes + 1;
    for (std::uint64_t index = 0; index < blocks; ++index) {
        if (!read(index)) return false;
        ++state.blocksRead;
        if (SearchBlock()) return true;
    }
    return false;
}

// Size and modification time come from the open descriptor and not from the path, so they describe
// the very file that is read.
bool TextSearchEngine::DirectSearchFirst(const std::string& path, SearchHit& hit) {
    State& state = *state_;
    if (!BeginSearch()) return false;
    state.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat facts {};
    if (state.fd < 0 || ::fstat(state.fd, &facts) != 0) {
        state.CloseFile();
        return false;
    }
    const bool found =
        SearchBlocks(static_cast<std::uint64_t>(facts.st_size),
                     [&](std::uint64_t index) { return state.block.Read(state.fd, index); });
    // The file's start is read anew because the buffer may hold a later block by now, so this has
    // to happen before CloseFile. If the read fails, the head is empty and so is the hit text.
    if (found) {
        std::array<char, kFileStartBytes> start;
        const ssize_t got = state.options.hitTextMode == HitTextMode::FileStart
                                ? ::pread(state.fd, start.data(), start.size(), 0)
                                : 0;
        FillHit({start.data(), got > 0 ? static_cast<std::size_t>(got) : 0}, path, facts.st_mtime,
                hit);
    }
    state.CloseFile();
    return found;
}

bool TextSearchEngine::DirectSearchText(std::string_view text, const std::string& path,
                                        SearchHit& hit) {
    State& state = *state_;
    if (!BeginSearch()) return false;
    const bool found = SearchBlocks(text.size(), [&](std::uint64_t index) {
        state.block.Assign(text, index);
        return state.block.size() > 0;
    });
    if (found) FillHit(text.substr(0, kFileStartBytes), path, 0, hit);
    return found;
}

// Conditions between groups hold within one block, not the whole file: a term of the fourth group
// rules out this block, and the search goes on with the next. It is tested first because it can
// spare the walk over the block.
bool TextSearchEngine::SearchBlock() {
    State& state = *state_;
    state.occurrences.fill(Occurrence::Unknown);
    if (!state.groupScanners[kGroups - 1].empty() && GroupOccurs(kGroups - 1)) return false;
    return state.order.FindFirst(state.block, [this](std::size_t pos) {
        return TestPosition(pos);
    }) != TermScanner::kNone;
}

// Called for a position the scanner proposes. The term is matched before the other groups are
// looked at, since those may need a scan of the whole block.
bool TextSearchEngine::TestPosition(std::size_t pos) {
    State& state = *state_;
    state.matcher.SetPosition(pos);
    const bool exact = state.options.similarity >= 100;
    for (const TermScanner::Entry& entry : state.order.Candidates(state.block, pos)) {
        if (!entry.MayBeginAt(state.block, pos)) continue;
        Hit hit{pos, 0, 100};
        if (exact) {
            const auto length = state.matcher.MatchKind(entry.term->text(), entry.term->kind);
            // A match of no bytes is no hit.
            if (!length || *length == 0) continue;
            hit.length = *length;
        } else {
            const auto match = state.matcher.FuzzyMatchAt(*entry.term, entry.term->required);
            if (!match) continue;
            hit.length = match->length;
            hit.similarity = match->similarity;
        }
        // The position is given up without trying further candidates. With exact matching none
        // could succeed: a term of the absent group would have made that group present, and terms
        // of the remaining groups need it as well.
        if (!OtherGroupsOccur(entry.group)) return false;
        state.hit = hit;
        return true;
    }
    return false;
}

bool TextSearchEngine::OtherGroupsOccur(int group) {
    // Stops before the last index, which is the excluding group that SearchBlock has already dealt
    // with.
    for (int other = 0; other < kGroups - 1; ++other) {
        if (other != group && !state_->groupScanners[other].empty() && !GroupOccurs(other))
            return false;
    }
    return true;
}

// Scans the block for a group at most once and keeps the answer in occurrences. At similarity 80
// the term at the hit may match loosely, but a term of each other filled group must still occur
// exactly.
bool TextSearchEngine::GroupOccurs(int group) {
    State& state = *state_;
    Occurrence& occurrence = state.occurrences[group];
    if (occurrence == Occurrence::Unknown) {
        const TermScanner& scanner = state.groupScanners[group];
        // A matcher of its own leaves the one TestPosition has placed where it is.
        FuzzyMatcher matcher(state.block, state.ignorables);
        matcher.SetFoldCase(state.options.foldCase);
        const auto occurs = [&](std::size_t pos) {
            matcher.SetPosition(pos);
            for (const TermScanner::Entry& entry : scanner.Candidates(state.block, pos)) {
                if (!entry.MayBeginAt(state.block, pos)) continue;
                const auto length = matcher.MatchKind(entry.term->text(), entry.term->kind);
                if (length && *length > 0) return true;
            }
            return false;
        };
        occurrence = scanner.FindFirst(state.block, occurs) != TermScanner::kNone
                         ? Occurrence::Present
                         : Occurrence::Absent;
    }
    return occurrence == Occurrence::Present;
}

// Reads the hit and the block as SearchBlock left them, so it must run before another block is
// loaded.
void TextSearchEngine::FillHit(std::string_view head, const std::string& path,
                               std::int64_t modificationTime, SearchHit& hit) const {
    const State& state = *state_;
    const TextBlock& block = state.block;
    hit.path = path;
    // Position 300 in block 1 gives 30,464 + 300 = 30,764.
    hit.offset = block.fileOffset() + state.hit.pos;
    hit.length = static_cast<std::uint32_t>(state.hit.length);
    hit.similarity = state.hit.similarity;
    hit.modificationTime = modificationTime;
    hit.hitText.clear();
    const auto length = static_cast<std::size_t>(state.options.hitTextLength);
    const std::string_view text = block.text();
    if (state.options.hitTextMode == HitTextMode::AroundHit) {
        const std::size_t half = length / 2;
        // The minimum keeps the unsigned subtraction from wrapping near the start. Half is at most
        // 127, so in later blocks the 256 bytes of context before the block always suffice.
        std::size_t from = state.hit.pos - std::min(state.hit.pos, half);
        // Moves forward to a whole character, so the text does not begin in the middle of one.
        while (from < state.hit.pos && !block.IsCharStart(from))
            ++from;
        const std::size_t end = state.hit.pos + state.hit.length;
        // Spaces make up what is missing, so the first slash always follows exactly half bytes.
        // With a length of 128 and a hit at position 10, that is 54 spaces and 10 bytes of text.
        // The hit and both slashes come on top of the configured length.
        hit.hitText.assign(half - (state.hit.pos - from), ' ');
        hit.hitText.append(text.substr(from, state.hit.pos - from)).append("/");
        hit.hitText.append(text.substr(state.hit.pos, state.hit.length)).append("/");
        hit.hitText.append(platform::CutToBytes(text.substr(end), half));
    } else if (state.options.hitTextMode == HitTextMode::FileStart) {
        std::size_t pos = 0;
        // Skips leading controls and blanks, one byte each, and the full-width space, which takes
        // three bytes in UTF-8.
        while (pos < head.size() &&
               (IsControl(head[pos]) || head[pos] == ' ' || head.substr(pos, 3) == "　"))
            pos += head[pos] == ' ' || IsControl(head[pos]) ? 1 : 3;
        while (pos < head.size()) {
            const std::size_t size = platform::Utf8CharLength(head, pos);
            // Stops before a character that would not fit whole. Controls within the text, such as
            // line breaks, are dropped without a blank in their place.
            if (hit.hitText.size() + size > length) break;
            if (!IsControl(head[pos])) hit.hitText.append(head.substr(pos, size));
            pos += size;
        }
    }
}

std::size_t TextSearchEngine::TermCount(int group) const {
    return state_->counts[group];
}

// The reference points into the fixed slots, so a later registration may overwrite the term behind
// it; Terms returns copies instead.
const SearchTerm& TextSearchEngine::Term(int group, std::size_t slot) const {
    return state_->groups[group][slot];
}

std::vector<std::string> TextSearchEngine::Terms(int group) const {
    std::vector<std::string> terms;
    for (std::size_t slot = 0; slot < state_->counts[group]; ++slot)
        terms.emplace_back(state_->groups[group][slot].text());
    return terms;
}

// Includes the block with the hit: a hit in the third block gives 3. DirectSearchText counts its
// blocks here too.
std::uint64_t TextSearchEngine::BlocksRead() const {
    return state_->blocksRead;
}

}  // namespace search
