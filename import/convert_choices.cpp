/*
 * Maps a format number to a group, and the group to a row of a fixed table of colour depths, from
 * which the drop-down lists are built. Compression is decided apart from the group, by whether the
 * format is JPEG-like. The format lists are filtered at each call by what the imaging control can
 * write.
 */
#include "import/convert_choices.h"

#include <array>
#include <initializer_list>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/image_codecs.h"

namespace convert_choices {

namespace {

// Zero is a real choice here; a list without choices carries -1 instead.
constexpr int kGreyscale = 0;
constexpr int kLeaveLists = -1;

struct Group {
    std::vector<int> depths;
    int selectedDepth;
    // Depths of 2 to 7 bits are named by their bits ("4bit カラー"), not
    // by their colours ("16色").
    bool bitNames = false;
};

// The depth lists of groups 1 to 13.
const std::array<Group, 13>& Groups() {
    static const std::array<Group, 13> groups = {{
        {{1, 4, 8, 24}, 8},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 16, 24}, 8, true},
        {{8, 16, 24, 32}, 8},
        {{kGreyscale, 24}, 24},
        {{24}, 24},
        {{1, 4, 8, 16, 24, 32}, 8},
        {{kGreyscale}, kGreyscale},
        {{1}, 1},
        {{1, 4, 8}, 8},
        {{1, 4, 8, 24, 32}, 8},
        {{1, 8, 24}, 8},
        {{4, 8}, 8},
    }};
    return groups;
}

// With bitNames 4 gives "4bit カラー", without it "16色"; 1 and 8 keep their colour names either way,
// and 16 always gives "16bit カラー".
std::string DepthText(int bits, bool bitNames) {
    if (bitNames && bits >= 2 && bits <= 7) return std::to_string(bits) + "bit カラー";
    switch (bits) {
        case kGreyscale:
            return "グレースケール";
        case 1:
            return "白黒";
        case 4:
            return "16色";
        case 8:
            return "256色";
        default:
            return std::to_string(bits) + "bit カラー";
    }
}

bool Within(int format, int first, int last) {
    return format >= first && format <= last;
}

bool OneOf(int format, std::initializer_list<int> formats) {
    for (const int listed : formats)
        if (listed == format) return true;
    return false;
}

List EmptyList() {
    return {{{"", -1}}, 0, false};
}

// Takes groups 0 to 13 only: -1 would index outside the table, so ListsFor turns it away first.
// Group 1 gives four rows with 8 bits selected at index 2; group 9 has the single depth 1, so its
// list is disabled.
List DepthList(int group) {
    if (group == 0) return EmptyList();
    const Group& depths = Groups()[static_cast<std::size_t>(group - 1)];
    List list;
    for (const int bits : depths.depths) {
        if (bits == depths.selectedDepth) list.selected = static_cast<int>(list.rows.size());
        list.rows.push_back({DepthText(bits, depths.bitNames), bits});
    }
    list.enabled = list.rows.size() > 1;
    return list;
}

// The selected index 2 is the last row, quality factor 2.
List CompressionList(int format) {
    if (!IsJpegLike(format)) return EmptyList();
    return {{{"低圧縮", 255}, {"中圧縮", 120}, {"高圧縮", 2}}, 2, true};
}

// The formats of `formats` the imaging control writes, with their names.
std::vector<Row> Writable(std::initializer_list<int> formats) {
    // Rows keep the given order, but a format that cannot be written leaves no gap, so a format is
    // known by its row's value and not by its position.
    std::vector<Row> rows;
    for (const int format : formats) {
        if (imaging::CanWriteFormat(format))
            rows.push_back({imaging::GetFileFormatName(format), format});
    }
    return rows;
}

}  // namespace

int GroupOf(int format) {
    if (format == 0) return 0;
    if (OneOf(format, {1, 14, 56, 74, 75})) return 1;
    if (format == 2) return 2;
    if (OneOf(format, {3, 17, 87})) return 3;
    if (format == 4) return 4;
    if (OneOf(format, {5, 10, 11, 20, 83, 80, 82})) return 5;
    if (format == 6) return 7;
    if (format == 16) return 8;
    if (Within(format, 25, 29) || Within(format, 50, 53) || Within(format, 66, 73) ||
        Within(format, 77, 79)) {
        return 9;
    }
    if (format == 54) return 10;
    if (format == 55) return 11;
    if (format == 76) return 12;
    if (format == 84) return 13;
    if (OneOf(format, {57, 63, 64, 89, 90})) return kLeaveLists;
    // Every number not listed above, unknown ones included, ends here with 24 bits as its one
    // depth.
    return 6;
}

// This doesn't follow the groups: 80 and 82 share group 5 with 5 and 10 but get no compressions,
// while 21 to 24 fall into group 6 and do.
bool IsJpegLike(int format) {
    return OneOf(format, {5, 10, 11, 20, 83}) || Within(format, 21, 24);
}

std::optional<FormatLists> ListsFor(int format) {
    const int group = GroupOf(format);
    // No lists at all differs from empty lists: format 0 still returns two lists, each with one
    // blank, disabled row.
    if (group == kLeaveLists) return std::nullopt;
    return FormatLists{DepthList(group), CompressionList(format)};
}

std::vector<Row> ShortFormatList() {
    return Writable({10, 6, 3, 27, 29});
}

std::vector<Row> LongFormatList() {
    return Writable({5,  26, 10, 23, 21, 1,  2,  4,  75, 76, 6,  84, 14, 74, 15, 16, 3,
                     17, 11, 24, 22, 25, 27, 28, 29, 66, 67, 68, 69, 70, 71, 72, 73, 77,
                     78, 79, 54, 55, 50, 51, 56, 53, 52, 80, 81, 82, 83, 96, 97, 98});
}

}  // namespace convert_choices
