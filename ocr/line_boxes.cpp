#include "ocr/line_boxes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ocr/char_kinds.h"

namespace ocr {
namespace {

constexpr int kInk = 128;           // grey levels below this are ink
constexpr int kMaxRunsPerChar = 8;  // a character of more runs is not sought

struct Run {
    int first;
    int last;
};

// A line in reading coordinates: `along` the reading direction, `across` it.
struct Axis {
    bool vertical;
    int alongFirst;
    int alongLast;
    int acrossFirst;
    int acrossLast;

    bool InkAt(const GreyView& image, int along) const {
        for (int across = acrossFirst; across <= acrossLast; ++across) {
            const int x = vertical ? across : along;
            const int y = vertical ? along : across;
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < kInk) return true;
        }
        return false;
    }

    CharBox Box(int first, int last) const {
        return vertical ? CharBox{acrossFirst, first, acrossLast, last}
                        : CharBox{first, acrossFirst, last, acrossLast};
    }
};

std::vector<Run> InkRuns(const Axis& axis, const GreyView& image) {
    std::vector<Run> runs;
    bool inRun = false;
    for (int along = axis.alongFirst; along <= axis.alongLast; ++along) {
        const bool ink = axis.InkAt(image, along);
        if (ink && !inRun) runs.push_back({along, along});
        if (ink) runs.back().last = along;
        inRun = ink;
    }
    return runs;
}

// The line's length shared by weight, when its runs cannot be shared out.
void ShareByWeight(const Axis& axis, const std::vector<int>& weights, std::vector<CharBox>& out) {
    long long total = 0;
    for (int weight : weights)
        total += weight;
    const long long length = axis.alongLast - axis.alongFirst + 1;
    long long before = 0;
    for (int weight : weights) {
        const int first = axis.alongFirst + static_cast<int>(length * before / total);
        before += weight;
        const int last =
            std::max(first, axis.alongFirst + static_cast<int>(length * before / total) - 1);
        out.push_back(axis.Box(first, last));
    }
}

// Gives each character a group of consecutive runs whose extent comes
// closest to its expected width; runs may stay unused (ink that was not
// read as a character) at the cost of their length. Empty when the runs
// cannot be shared.
std::vector<Run> ShareRuns(const std::vector<Run>& runs, const std::vector<int>& weights,
                           int unit) {
    const std::size_t n = weights.size();
    const std::size_t m = runs.size();
    constexpr long long kNone = std::numeric_limits<long long>::max() / 4;
    // cost[i][j]: the first i characters on the first j runs.
    std::vector<std::vector<long long>> cost(n + 1, std::vector<long long>(m + 1, kNone));
    std::vector<std::vector<std::size_t>> start(n + 1, std::vector<std::size_t>(m + 1, 0));
    cost[0][0] = 0;
    for (std::size_t j = 1; j <= m; ++j)
        cost[0][j] = cost[0][j - 1] + runs[j - 1].last - runs[j - 1].first + 1;
    for (std::size_t i = 1; i <= n; ++i) {
        const int expected = weights[i - 1] * unit;
        for (std::size_t j = i; j <= m; ++j) {
            const long long skip = cost[i][j - 1] + runs[j - 1].last - runs[j - 1].first + 1;
            if (cost[i][j - 1] < kNone && skip < cost[i][j]) {
                cost[i][j] = skip;
                start[i][j] = 0;  // run j unused
            }
            for (std::size_t k = j; k >= 1 && j - k < kMaxRunsPerChar; --k) {
                if (cost[i - 1][k - 1] >= kNone) continue;
                const long long c = cost[i - 1][k - 1] +
                                    std::abs(runs[j - 1].last - runs[k - 1].first + 1 - expected);
                if (c < cost[i][j]) {
                    cost[i][j] = c;
                    start[i][j] = k;
                }
            }
        }
    }
    if (cost[n][m] >= kNone) return {};
    std::vector<Run> groups(n);
    for (std::size_t i = n, j = m; i > 0;) {
        if (start[i][j] == 0) {
            --j;
            continue;
        }
        groups[i - 1] = {runs[start[i][j] - 1].first, runs[j - 1].last};
        j = start[i][j] - 1;
        --i;
    }
    return groups;
}

}  // namespace

void LineBoxes::Add(char32_t c) {
    weights_.push_back(IsJapanese(c) ? 2 : 1);
}

void LineBoxes::Flush(const CharBox& line, const GreyView& image, std::vector<CharBox>& out) {
    if (weights_.empty()) return;
    const CharBox clipped{
        std::clamp(line.left, 0, image.width - 1), std::clamp(line.top, 0, image.height - 1),
        std::clamp(line.right, std::clamp(line.left, 0, image.width - 1), image.width - 1),
        std::clamp(line.bottom, std::clamp(line.top, 0, image.height - 1), image.height - 1)};
    const bool vertical = clipped.bottom - clipped.top > clipped.right - clipped.left;
    const Axis axis = vertical
                          ? Axis{true, clipped.top, clipped.bottom, clipped.left, clipped.right}
                          : Axis{false, clipped.left, clipped.right, clipped.top, clipped.bottom};
    // A full-width character is about as wide as the line is high.
    const int unit = std::max(1, (axis.acrossLast - axis.acrossFirst + 1) / 2);
    const std::vector<Run> groups = ShareRuns(InkRuns(axis, image), weights_, unit);
    if (groups.empty()) {
        ShareByWeight(axis, weights_, out);
    } else {
        for (const Run& group : groups)
            out.push_back(axis.Box(group.first, group.last));
    }
    weights_.clear();
}

}  // namespace ocr
