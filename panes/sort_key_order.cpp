/*
 * Compares folded bytes first, then lengths, then the raw keys, so that 0 is left for identical
 * keys.
 */
#include "panes/sort_key_order.h"

#include <algorithm>

namespace {

unsigned char UpperAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace

int CompareSortKeys(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char left = UpperAscii(a[i]);
        const unsigned char right = UpperAscii(b[i]);
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached only by keys equal after folding: "Ab" and "ab" differ here, and 'A' (65) puts "Ab"
    // first.
    const int raw = a.compare(b);
    return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}
