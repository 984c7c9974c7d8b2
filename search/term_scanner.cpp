#include "search/term_scanner.h"

#include "platform/utf8.h"

namespace search {
namespace {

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
    if (count_ < kMaxEntries) entries_[count_++] = {&term, group};
}

void TermScanner::Prepare(Mode mode, bool foldCase) {
    mode_ = mode;
    anchorMask_.fill(0);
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
            if (mode == Mode::Exact && text[pos] != ' ') break;
            pos += length;
        }
    };
    std::array<std::uint16_t, 256> counts{};
    // Counts first, then places: the dispatch rows of each first byte in
    // the order of the terms, each term once.
    for (int pass = 0; pass < 2; ++pass) {
        std::array<std::uint16_t, 256> seen{};
        for (std::size_t entry = 0; entry < count_; ++entry) {
            if (mode == Mode::Similar && entries_[entry].term->required == 0) everyPosition_ = true;
            std::array<bool, 256> taken{};
            eachStart(entry, [&](const unsigned char* character, std::size_t length) {
                anchorMask_[character[length - 1]] |= static_cast<std::uint8_t>(1u << (length - 1));
                if (mode == Mode::Similar || taken[*character]) return;
                taken[*character] = true;
                if (pass == 0)
                    ++counts[*character];
                else
                    dispatch_[dispatchStart_[*character] + seen[*character]++] = entries_[entry];
            });
        }
        if (pass == 0) {
            dispatchStart_[0] = 0;
            for (int byte = 0; byte < 256; ++byte)
                dispatchStart_[byte + 1] =
                    static_cast<std::uint16_t>(dispatchStart_[byte] + counts[byte]);
        }
    }
    vectorAnchors_ = 0;
    int anchors = 0;
    for (int byte = 0; byte < 256; ++byte)
        anchors += anchorMask_[byte] != 0;
    if (anchors > kMaxVectorAnchors) return;
    for (int byte = 0; byte < 256; ++byte) {
        if (anchorMask_[byte] != 0)
            anchorBytes_[vectorAnchors_++] = static_cast<unsigned char>(byte);
    }
}

}  // namespace search
