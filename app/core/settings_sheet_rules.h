// The rules of the settings sheet that need no window: the checks its pages
// make when the user leaves them, the reading of its number fields, and
// what taking the sheet's values into the settings block changes.
#pragma once

#include <string>
#include <string_view>

#include "app/core/settings_block.h"

// The scan page's title base, trimmed: refused when it is empty while
// neither a date nor a time is chosen (both lists at index 0), when it is
// wider than 100 half-width characters, or when it holds a character that
// no title may hold. The message, or empty when it is accepted.
std::string ScanTitleBaseProblem(std::string_view base, int dateIndex, int timeIndex);

// The print page's extension list, trimmed, while its own extensions are
// print targets: refused when empty or when it gives no print-target
// patterns. The message, or empty.
std::string PrintExtensionsProblem(std::string_view extensions);

// A whole number typed into a field of the sheet that takes `minimum` to
// `maximum`.
struct NumberEntry {
    int value = 0;
    std::string error;  // not empty: the entry is refused with this message
};
NumberEntry ReadNumberEntry(std::string_view text, int minimum, int maximum);

// What the values of a sheet ended with OK change beyond the block itself.
struct SheetOutcome {
    bool fontSizeChanged = false;  // the thumbnail pane takes the new size
    bool rebuildPane = false;      // the pane list is made again
};

// Takes the sheet's values into the block: the print-target patterns are
// made again. The pane is rebuilt when the extension display changed, or
// the caption font size while the pane shows thumbnails.
SheetOutcome TakeSheetValues(SettingsBlock& block, const SettingsBlock& sheetValues,
                             bool thumbnailsShown);
