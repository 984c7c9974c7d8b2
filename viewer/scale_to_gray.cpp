#include "viewer/scale_to_gray.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Value of one row of a block for c set pixels in the row's group; the sum
// over the block's rows never passes 255, so target bytes are summed in
// place, four at a time, without carries between them.
constexpr int T2(int c) {
    return c == 2 ? 127 : 63 * c;
}
constexpr int T3(int c) {
    return c == 3 ? 85 : 28 * c;
}
constexpr int T4(int c) {
    return c == 0 ? 0 : 16 * c - 1;
}
constexpr int T5(int c) {
    return c == 5 ? 51 : 10 * c;
}
constexpr int T8(int c) {
    return c == 8 ? 31 : 4 * c;
}
constexpr int T10(int c) {
    return 5 * c / 2;
}
constexpr int Tb(int c) {
    return c == 8 ? 7 : c;
}

// The `count` bits (at most 25) that start `bit` bits into `row`, the first
// one highest. Reads four bytes: rows are padded for it.
std::uint32_t BitsAt(const std::uint8_t* row, int bit, int count) {
    const std::uint8_t* p = row + bit / 8;
    const std::uint32_t word = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                               (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    return (word << (bit % 8)) >> (32 - count);
}

// Values of `pixels` groups of `groupBits` bits each, packed into bytes
// (the first group's value in the lowest byte) for every bit pattern.
template <std::size_t Patterns, typename Value>
constexpr std::array<std::uint32_t, Patterns> PackedTable(int pixels, int groupBits, Value value) {
    std::array<std::uint32_t, Patterns> table{};
    const int patternBits = pixels * groupBits;
    for (std::uint32_t pattern = 0; pattern < Patterns; ++pattern)
        for (int i = 0; i < pixels; ++i) {
            const std::uint32_t group =
                (pattern >> (patternBits - (i + 1) * groupBits)) & ((1u << groupBits) - 1);
            table[pattern] |= static_cast<std::uint32_t>(value(group)) << (8 * i);
        }
    return table;
}

template <int (*Row)(int)>
constexpr int ByCount(std::uint32_t group) {
    return Row(std::popcount(group));
}

// The 2/3 kernel's values of one group of three columns: the pairs
// (first, middle) and (middle, last).
constexpr std::uint32_t OverlappingPairs(std::uint32_t group) {
    const int first = (group >> 2) & 1, middle = (group >> 1) & 1, last = group & 1;
    return static_cast<std::uint32_t>(T2(first + middle)) |
           static_cast<std::uint32_t>(T2(middle + last)) << 8;
}

// Four packed target values ("a quad") from the source row for target
// pixels 4q .. 4q + 3.
constexpr auto kQuads2 = PackedTable<256>(4, 2, ByCount<T2>);
constexpr auto kQuads3 = PackedTable<4096>(4, 3, ByCount<T3>);
constexpr auto kPairs4 = PackedTable<256>(2, 4, ByCount<T4>);
constexpr auto kPairs5 = PackedTable<1024>(2, 5, ByCount<T5>);
constexpr auto kValues8 = PackedTable<256>(1, 8, ByCount<T8>);
constexpr auto kValues10 = PackedTable<1024>(1, 10, ByCount<T10>);
constexpr auto kValuesB = PackedTable<256>(1, 8, ByCount<Tb>);

constexpr auto kQuadsTwoThirds = [] {
    std::array<std::uint32_t, 64> table{};
    for (std::uint32_t pattern = 0; pattern < 64; ++pattern)
        table[pattern] = OverlappingPairs(pattern >> 3) | OverlappingPairs(pattern & 7) << 16;
    return table;
}();

std::uint32_t Quad2(const std::uint8_t* row, int q) {
    return kQuads2[row[q]];
}

std::uint32_t Quad3(const std::uint8_t* row, int q) {
    return kQuads3[BitsAt(row, 12 * q, 12)];
}

std::uint32_t Quad4(const std::uint8_t* row, int q) {
    return kPairs4[row[2 * q]] | kPairs4[row[2 * q + 1]] << 16;
}

std::uint32_t Quad5(const std::uint8_t* row, int q) {
    return kPairs5[BitsAt(row, 20 * q, 10)] | kPairs5[BitsAt(row, 20 * q + 10, 10)] << 16;
}

std::uint32_t Quad8(const std::uint8_t* row, int q) {
    const std::uint8_t* p = row + 4 * q;
    return kValues8[p[0]] | kValues8[p[1]] << 8 | kValues8[p[2]] << 16 | kValues8[p[3]] << 24;
}

std::uint32_t Quad10(const std::uint8_t* row, int q) {
    std::uint32_t quad = 0;
    for (int i = 0; i < 4; ++i)
        quad |= kValues10[BitsAt(row, 40 * q + 10 * i, 10)] << (8 * i);
    return quad;
}

// Tb of each of the two bytes of every 16-bit pattern (first byte low),
// summed: one look-up per row of a 16-pixel group.
const std::array<std::uint8_t, 65536> kValues16 = [] {
    std::array<std::uint8_t, 65536> table{};
    for (std::uint32_t pattern = 0; pattern < table.size(); ++pattern)
        table[pattern] =
            static_cast<std::uint8_t>(kValuesB[pattern & 0xFF] + kValuesB[pattern >> 8]);
    return table;
}();

// One row of a 16-pixel group.
int Value16(const std::uint8_t* p) {
    return kValues16[p[0] | p[1] << 8];
}

// Adds one row's values of the first `quads` x 4 pixels of the 16-pixel
// kernel, pixel by pixel.
void AddWords16(const std::uint8_t* row, std::uint8_t* out, int quads) {
    for (int x = 0; x < 4 * quads; ++x)
        out[x] = static_cast<std::uint8_t>(out[x] + Value16(row + 2 * x));
}

std::uint32_t QuadTwoThirds(const std::uint8_t* row, int q) {
    return kQuadsTwoThirds[BitsAt(row, 6 * q, 6)];
}

// The source rows that make target row y: `count` rows from `first`
// (rows outside the picture count as unset).
struct RowSpan {
    int first;
    int count;
};

RowSpan BlockRows(int side, int y, int targetHeight, int sourceHeight) {
    if (side * targetHeight <= sourceHeight || y < sourceHeight / side) return {side * y, side};
    return {sourceHeight - side, side};
}

// The 2/3 kernel makes two target rows of every three source rows; an odd
// last target row takes the two rows at the end of the last group.
RowSpan OverlappingRows(int, int y, int targetHeight, int) {
    const int pairs = targetHeight / 2;
    if (targetHeight % 2 == 1 && y == targetHeight - 1) return {3 * pairs - 1, 2};
    return {3 * (y / 2) + y % 2, 2};
}

// The end of a source row from byte `fromByte` on, with the pixels beyond
// the picture's width unset and room behind it for every group and read of
// the kernel.
class MaskedTail {
public:
    MaskedTail(const CPictInfo& source, std::size_t fromByte, std::size_t bytesRead)
        : width_(source.width), from_(fromByte), bytes_(bytesRead + 4, 0) {}

    const std::uint8_t* Take(const std::uint8_t* row) {
        const std::size_t whole = (static_cast<std::size_t>(width_) + 7) / 8 - from_;
        const std::size_t used = std::min(whole, bytes_.size() - 4);
        std::memcpy(bytes_.data(), row + from_, used);
        if (width_ % 8 != 0 && used == whole && used > 0)
            bytes_[used - 1] &= static_cast<std::uint8_t>(0xFF << (8 - width_ % 8));
        return bytes_.data();
    }

private:
    int width_;
    std::size_t from_;
    std::vector<std::uint8_t> bytes_;
};

const std::uint8_t* SourceRow(const CPictInfo& source, int y) {
    return source.rows + static_cast<std::ptrdiff_t>(y) * source.bytesPerRow;
}

std::uint8_t* TargetRow(CPictInfo& target, int y) {
    return target.rows + static_cast<std::ptrdiff_t>(y) * target.bytesPerRow;
}

static_assert(std::endian::native == std::endian::little,
              "quads are summed into the target as little-endian words");

// Adds the first `count` quads of `row` to the target row at `out`.
template <std::uint32_t (*Quad)(const std::uint8_t*, int)>
void AddQuads(const std::uint8_t* row, std::uint8_t* out, int count) {
    for (int q = 0; q < count; ++q) {
        std::uint32_t sum;
        std::memcpy(&sum, out + 4 * q, 4);
        sum += Quad(row, q);
        std::memcpy(out + 4 * q, &sum, 4);
    }
}

// How a target row's quads split: the first `direct` read whole bytes of
// the picture straight from the source row (a multiple of four of them, so
// that the rest begin on a byte); the rest read a masked copy of its end.
struct QuadSplit {
    int quads;
    int direct;
    int bitsPerQuad;

    MaskedTail Tail(const CPictInfo& source) const {
        return MaskedTail(source, static_cast<std::size_t>(direct) * bitsPerQuad / 8,
                          (static_cast<std::size_t>(quads - direct) * bitsPerQuad + 7) / 8);
    }
};

QuadSplit SplitQuads(int bitsPerQuad, const CPictInfo& source, const CPictInfo& target) {
    const int quads = target.bytesPerRow / 4;
    const int insideBytes = source.width / 8 - 4;
    return {quads, std::min(quads, std::max(0, insideBytes * 8 / bitsPerQuad) / 4 * 4),
            bitsPerQuad};
}

// Every target row over its whole bytes per row: the sum of the quads of its
// source rows (see `QuadSplit`).
template <void (*AddRow)(const std::uint8_t*, std::uint8_t*, int),
          RowSpan (*Rows)(int, int, int, int)>
void RunBlockKernel(int side, int bitsPerQuad, const CPictInfo& source, CPictInfo& target) {
    const QuadSplit split = SplitQuads(bitsPerQuad, source, target);
    const int quads = split.quads;
    const int direct = split.direct;
    MaskedTail tail = split.Tail(source);
    for (int y = 0; y < target.height; ++y) {
        std::uint8_t* out = TargetRow(target, y);
        const RowSpan rows = Rows(side, y, target.height, source.height);
        for (int r = std::max(rows.first, 0); r < rows.first + rows.count && r < source.height;
             ++r) {
            const std::uint8_t* in = SourceRow(source, r);
            AddRow(in, out, direct);
            AddRow(tail.Take(in), out + 4 * direct, quads - direct);
        }
    }
}

// The 16-pixel kernel sums the block's rows of each target pixel in a
// register and stores it once (its rows are many and its pixels few); the
// pixels at the row's end are added row by row from masked copies as above.
template <int (*Value)(const std::uint8_t*), int BytesPerPixel,
          void (*AddRow)(const std::uint8_t*, std::uint8_t*, int)>
void RunSummedKernel(int side, int bitsPerQuad, const CPictInfo& source, CPictInfo& target) {
    const QuadSplit split = SplitQuads(bitsPerQuad, source, target);
    const int quads = split.quads;
    const int direct = split.direct;
    MaskedTail tail = split.Tail(source);
    std::vector<const std::uint8_t*> rows;
    for (int y = 0; y < target.height; ++y) {
        std::uint8_t* out = TargetRow(target, y);
        const RowSpan span = BlockRows(side, y, target.height, source.height);
        rows.clear();
        for (int r = std::max(span.first, 0); r < span.first + span.count && r < source.height; ++r)
            rows.push_back(SourceRow(source, r));
        for (int x = 0; x < 4 * direct; ++x) {
            int sum = 0;
            for (const std::uint8_t* row : rows)
                sum += Value(row + BytesPerPixel * x);
            out[x] = static_cast<std::uint8_t>(sum);
        }
        for (const std::uint8_t* row : rows)
            AddRow(tail.Take(row), out + 4 * direct, quads - direct);
    }
}

struct Kernel {
    double ratio;
    double sizeFactor;
    int side;         // source rows and columns per block
    int bitsPerQuad;  // source bits feeding four target pixels
    void (*run)(int side, int bitsPerQuad, const CPictInfo& source, CPictInfo& target);
};

constexpr std::array kKernels{
    Kernel{0.5, 0.5, 2, 8, RunBlockKernel<AddQuads<Quad2>, BlockRows>},
    Kernel{0.333, 0.3333, 3, 12, RunBlockKernel<AddQuads<Quad3>, BlockRows>},
    Kernel{0.25, 0.25, 4, 16, RunBlockKernel<AddQuads<Quad4>, BlockRows>},
    Kernel{0.2, 0.2, 5, 20, RunBlockKernel<AddQuads<Quad5>, BlockRows>},
    Kernel{0.125, 0.125, 8, 32, RunBlockKernel<AddQuads<Quad8>, BlockRows>},
    Kernel{0.1, 0.1, 10, 40, RunBlockKernel<AddQuads<Quad10>, BlockRows>},
    Kernel{0.063, 0.0625, 16, 64, RunSummedKernel<Value16, 2, AddWords16>},
    Kernel{0.666, 0.6666, 3, 6, RunBlockKernel<AddQuads<QuadTwoThirds>, OverlappingRows>},
};

const Kernel* KernelFor(double ratio) {
    for (const Kernel& kernel : kKernels)
        if (kernel.ratio == ratio) return &kernel;
    return nullptr;
}

// Pixel (x, y), which lies inside the picture.
bool Inked(const CPictInfo& source, int x, int y) {
    return (SourceRow(source, y)[x / 8] >> (7 - x % 8)) & 1;
}

// Any other ratio: the share of inked pixels in an N x N block at each
// sample position.
void RunGeneralPath(double ratio, const CPictInfo& source, CPictInfo& target) {
    const auto n = static_cast<std::int64_t>(1 / ratio + 0.5);
    const std::int64_t area = n * n;
    std::vector<std::int64_t> firstColumns(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        auto cx = static_cast<std::int64_t>(x / ratio + 0.5);
        if (cx >= source.width - n - 1) cx = source.width - n - 2;
        firstColumns[static_cast<std::size_t>(x)] = cx;
    }
    for (int y = 0; y < target.height; ++y) {
        const std::int64_t cy =
            std::min(static_cast<std::int64_t>(y / ratio + 0.5), source.height - n);
        // Only the part of the block inside the picture is counted.
        const auto top = static_cast<int>(std::max<std::int64_t>(cy, 0));
        const auto bottom = static_cast<int>(std::min<std::int64_t>(cy + n, source.height));
        std::uint8_t* out = TargetRow(target, y);
        for (int x = 0; x < target.width; ++x) {
            const std::int64_t cx = firstColumns[static_cast<std::size_t>(x)];
            const auto left = static_cast<int>(std::max<std::int64_t>(cx, 0));
            const auto right = static_cast<int>(std::min<std::int64_t>(cx + n, source.width));
            std::int64_t inked = 0;
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                    inked += Inked(source, column, row);
            out[x] = static_cast<std::uint8_t>(255 * inked / area);
        }
    }
}

bool Acceptable(const CPictInfo* source, double ratio) {
    if (!source || !source->rows || source->width <= 0 || source->height <= 0 ||
        source->bytesPerRow <= 0 || source->bitsPerPixel != 1)
        return false;
    if (source->bytesPerRow < (static_cast<std::int64_t>(source->width) + 7) / 8) return false;
    return ratio > 0 && ratio < 1;
}

int Scaled(int size, double factor) {
    return static_cast<int>(size * factor + 0.5);
}

}  // namespace

ScaleToGrayResult ScaleToGray(const CPictInfo* source, CPictInfo* target, double ratio) {
    if (!target || !Acceptable(source, ratio)) return ScaleToGrayResult::kRefused;
    const Kernel* kernel = KernelFor(ratio);
    const double factor = kernel ? kernel->sizeFactor : ratio;
    const int width = Scaled(source->width, factor);
    const int height = Scaled(source->height, factor);
    if (width <= 0 || height <= 0) return ScaleToGrayResult::kRefused;
    if (!AllocCPictRows(target, width, height, 8)) return ScaleToGrayResult::kNoMemory;
    try {
        if (kernel)
            kernel->run(kernel->side, kernel->bitsPerQuad, *source, *target);
        else
            RunGeneralPath(ratio, *source, *target);
    } catch (const std::bad_alloc&) {
        ClearCPictInfo(target);
        return ScaleToGrayResult::kNoMemory;
    }
    target->resolution = source->resolution;
    target->resolutionTag = source->resolutionTag;
    return ScaleToGrayResult::kDone;
}
