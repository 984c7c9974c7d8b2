// What the convert dialog offers: the formats a page can be converted to
// (only those the imaging control writes), and for each format the colour
// depths and compressions to choose from, by the format's group. Values are
// the imaging control's format numbers, bits per pixel (0: grey) and JPEG
// quality factors; -1 is the empty row of a list that offers nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace convert_choices {

struct Row {
    std::string text;
    int value = -1;
};

// One drop-down list: its rows, the row selected at first, and whether it
// can be changed (a list of one row cannot).
struct List {
    std::vector<Row> rows;
    int selected = 0;
    bool enabled = false;
};

// The depth and compression lists of a format.
struct FormatLists {
    List depth;
    List compression;
};

// The format's group: 0 none, 1 to 13 a depth list, -1 for the formats that
// leave both lists as they are.
int GroupOf(int format);
// Whether the format is compressed as JPEG, with the three compressions.
bool IsJpegLike(int format);
// The lists of the format; none for the formats of group -1.
std::optional<FormatLists> ListsFor(int format);

// The format lists, each format with its display name: the short list the
// dialog opens with, and the long one.
std::vector<Row> ShortFormatList();
std::vector<Row> LongFormatList();

}  // namespace convert_choices
