/*
 * Cuts a text in two nested loops, the outer by line feed and the inner by display width, both
 * stopping at the line limit.
 */
#include "scanfront/popup_lines.h"

#include <algorithm>

#include "platform/utf8.h"

namespace scanfront {

std::vector<std::string> SplitPopupLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < kPopupLines) {
        const size_t feed = std::min(text.find('\n', start), text.size());
        std::string_view rest = text.substr(start, feed - start);
        // The body runs once even for an empty stretch, so "a\n\nb" keeps its blank middle line.
        do {
            const std::string_view piece = platform::CutToDisplayWidth(rest, kPopupLineColumns);
            lines.emplace_back(piece);
            rest.remove_prefix(piece.size());
        } while (!rest.empty() && lines.size() < kPopupLines);
        start = feed + 1;
    }
    return lines;
}

}  // namespace scanfront
