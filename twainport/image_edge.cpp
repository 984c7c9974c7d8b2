#include "twainport/image_edge.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "twainport/dib_view.h"

namespace twainport {
namespace {

// Black pixels of the image, rows counted from the top.
class BlackPixels {
public:
    explicit BlackPixels(const DibView& dib) : width_(dib.width()), height_(dib.height()) {
        black_.assign(static_cast<size_t>(width_) * height_, false);
        if (dib.bits() == 1) {
            const DibColour first = dib.colour(0);
            const bool setIsBlack = first.red == 255 && first.green == 255 && first.blue == 255;
            for (int y = 0; y < height_; ++y) {
                const std::uint8_t* row = RowOf(dib, y);
                for (int x = 0; x < width_; ++x)
                    At(x, y) = (((row[x >> 3] >> (7 - (x & 7))) & 1) != 0) == setIsBlack;
            }
        } else {
            // The edge map: the Laplacian of the bytes read as signed values.
            for (int y = 1; y + 1 < height_; ++y) {
                const auto* up = reinterpret_cast<const std::int8_t*>(RowOf(dib, y - 1));
                const auto* row = reinterpret_cast<const std::int8_t*>(RowOf(dib, y));
                const auto* down = reinterpret_cast<const std::int8_t*>(RowOf(dib, y + 1));
                for (int x = 1; x + 1 < width_; ++x) {
                    const int laplacian = up[x] + down[x] + row[x - 1] + row[x + 1] - 4 * row[x];
                    At(x, y) = laplacian > 0;
                }
            }
        }
    }

    bool black(int x, int y) const { return black_[static_cast<size_t>(y) * width_ + x]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static const std::uint8_t* RowOf(const DibView& dib, int y) {
        return dib.row(dib.height() - 1 - y);
    }
    std::vector<bool>::reference At(int x, int y) {
        return black_[static_cast<size_t>(y) * width_ + x];
    }

    int width_;
    int height_;
    std::vector<bool> black_;
};

// An inclusive span of columns or rows.
struct Span {
    int first;
    int last;
    int length() const { return last - first + 1; }
};

// Counts of black pixels per column or row and their scaled differences.
struct Profile {
    std::vector<int> count;
    std::vector<int> difference;
};

// d[i] = count[i + 1] - count[i] within the span, scaled by
// sqrt(length / sum |d|) * 10.
void Differentiate(Profile& p, Span span) {
    long total = 0;
    for (int i = span.first; i < span.last; ++i) {
        p.difference[i] = p.count[i + 1] - p.count[i];
        total += std::abs(p.difference[i]);
    }
    const double scale =
        std::sqrt(static_cast<double>(span.length()) / (total == 0 ? 1 : total)) * 10;
    for (int i = span.first; i < span.last; ++i)
        p.difference[i] = static_cast<int>(std::trunc(scale * p.difference[i]));
}

struct Profiles {
    Profile columns;
    Profile rows;
    long total = 0;
};

Profiles Measure(const BlackPixels& pixels, Span columns, Span rows) {
    Profiles p;
    p.columns = {std::vector<int>(pixels.width() + 1), std::vector<int>(pixels.width() + 1)};
    p.rows = {std::vector<int>(pixels.height() + 1), std::vector<int>(pixels.height() + 1)};
    for (int y = rows.first; y <= rows.last; ++y) {
        for (int x = columns.first; x <= columns.last; ++x) {
            if (!pixels.black(x, y)) continue;
            ++p.columns.count[x];
            ++p.rows.count[y];
            ++p.total;
        }
    }
    Differentiate(p.columns, columns);
    Differentiate(p.rows, rows);
    return p;
}

// The limits of a dark border: a line at least `full` percent black whose
// difference stays below `step` belongs to it; the scan goes on over lines
// at least `partial` percent black once the border was found.
struct BorderLimits {
    int full;
    int partial;
    int step;
};

// The border's inner edge from one end of the span: from `first` moving by
// `direction`; nothing when none was found.
std::optional<int> BorderEdge(const Profile& p, Span span, int across, BorderLimits limits,
                              int direction) {
    std::optional<int> edge;
    const int start = direction > 0 ? span.first : span.last;
    for (int i = start; i >= span.first && i <= span.last; i += direction) {
        const long percent = 100L * p.count[i];
        const int step = std::abs(p.difference[i]);
        if (percent >= static_cast<long>(limits.full) * across && step < limits.step) {
            edge = direction > 0 ? i + 2 : i - 1;
        } else if (!edge || percent < static_cast<long>(limits.partial) * across ||
                   step >= limits.step) {
            break;
        }
    }
    return edge;
}

// The border's inner span, each side moved only where a border was found;
// a collapsed span is the whole span again.
std::optional<Span> Border(const Profile& p, Span span, int across, BorderLimits limits) {
    const std::optional<int> first = BorderEdge(p, span, across, limits, +1);
    const std::optional<int> last = BorderEdge(p, span, across, limits, -1);
    if (!first && !last) return std::nullopt;
    Span border{first.value_or(span.first), last.value_or(span.last)};
    if (border.first >= border.last) border = span;
    return border;
}

// The span shrunk to the border: its start when beyond the margin, its end
// when inside the span and beyond the new start.
Span ShrinkTo(Span span, Span border) {
    Span shrunk = span;
    if (border.first > kEdgeMargin) shrunk.first = border.first;
    if (border.last < span.last && border.last > shrunk.first) shrunk.last = border.last;
    return shrunk;
}

// The content's first line: where the running sum of differences passes
// `threshold` next to a line of at least `density` black pixels.
int ContentStart(const Profile& p, Span span, int threshold, int density) {
    long sum = 0;
    for (int i = span.first; i < span.last; ++i) {
        sum += p.difference[i];
        if (sum < threshold && sum > -threshold) continue;
        if (p.count[i] < density && p.count[i + 1] < density) continue;
        const int start = sum >= threshold ? i : i - 1;
        return start >= span.first && start < span.last ? start : span.first;
    }
    return span.first;
}

// The content's last line, summing from the end of the span; `bothAtI` for
// rows, whose end is the line where the sum passed in either direction.
int ContentEnd(const Profile& p, Span span, int start, int threshold, int density, bool bothAtI) {
    long sum = 0;
    for (int i = span.last; i > span.first; --i) {
        sum += p.difference[i];
        if (sum < threshold && sum > -threshold) continue;
        if (p.count[i] < density && p.count[i - 1] < density) continue;
        const int end = sum <= -threshold || bothAtI ? i : i + 1;
        return end > start && end <= span.last ? end : span.last;
    }
    return span.last;
}

}  // namespace

int MakeImageEdge(void* dib, LayoutRect* out) {
    if (out == nullptr) return 0;
    const std::optional<DibView> view = DibView::Of(dib);
    if (!view || (view->bits() != 1 && view->bits() != 8)) return 0;
    if (view->width() <= 2 * kEdgeMargin + 1 || view->height() <= 2 * kEdgeMargin + 1) return 0;
    const BlackPixels pixels(*view);
    Span columns{kEdgeMargin, pixels.width() - kEdgeMargin - 1};
    Span rows{kEdgeMargin, pixels.height() - kEdgeMargin - 1};
    Profiles p = Measure(pixels, columns, rows);
    const std::optional<Span> borderColumns =
        Border(p.columns, columns, pixels.height(), {80, 58, 400});
    const std::optional<Span> borderRows = Border(p.rows, rows, pixels.width(), {80, 58, 270});
    if (borderColumns || borderRows) {
        columns = ShrinkTo(columns, borderColumns.value_or(columns));
        rows = ShrinkTo(rows, borderRows.value_or(rows));
        p = Measure(pixels, columns, rows);
    }
    const double density = std::sqrt(static_cast<double>(p.total) /
                                     (static_cast<double>(columns.length()) * rows.length()));
    const int columnThreshold = 5 + static_cast<int>(std::floor(10 * density));
    const int columnDensity = 1 + static_cast<int>(std::floor(7.5 * density));
    const int rowThreshold = 5 + static_cast<int>(std::floor(12 * density));
    const int rowDensity = 1 + static_cast<int>(std::floor(6.1 * density));
    const int left = ContentStart(p.columns, columns, columnThreshold, columnDensity);
    const int right = ContentEnd(p.columns, columns, left, columnThreshold, columnDensity, false);
    const int top = ContentStart(p.rows, rows, rowThreshold, rowDensity);
    const int bottom = ContentEnd(p.rows, rows, top, rowThreshold, rowDensity, true);
    if (right <= 0 || bottom <= 0 || left < 0 || top < 0 || right > pixels.width() ||
        bottom > pixels.height())
        return 0;
    *out = {left - 9, top - 9, right + 9, bottom + 9};
    return 1;
}

}  // namespace twainport
