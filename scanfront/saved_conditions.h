// The rules of the saved-conditions page that need no widgets: the current
// conditions it saves, the texts of its list rows and of its conditions
// group, and what a recalled record sets in the scanner dialog.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "scanfront/density_presets.h"
#include "scanfront/reg_param_record.h"

namespace scanfront {

// The conditions the main dialog hands to the page before showing it.
struct CurrentConditions {
    int resolution = 400;
    std::uint8_t feeder = 0;
    int density = 0;
    int contrast = 0;
    std::uint8_t method = 0;
    int presetIndex = 0;
};

inline constexpr int kSavedListColumns = 7;
// The column titles and their widths in multiples of the width of "8".
struct SavedListColumn {
    const char* title;
    int widthInDigits;
};
inline constexpr std::array<SavedListColumn, kSavedListColumns> kSavedListColumnTitles{{
    {"保存名称", 12},
    {"濃度", 18},
    {"DPI", 6},
    {"方式", 7},
    {"ADF", 6},
    {"範囲", 6},
    {"PreView範囲値", 16},
}};

// "%s(%d,%d)": the preset's name (preset 0's for an index out of range), the
// density and the contrast.
std::string DensityCaption(int presetIndex, int density, int contrast);
// "有" for a non-zero flag, else "無".
const char* YesNoText(std::uint8_t flag);
// "普通" for the normal method, else "間欠".
const char* MethodText(std::uint8_t method);

// The texts of a record's list row, column by column.
std::array<std::string, kSavedListColumns> RowTexts(const RegParamRecord& record);

// The record that saves `conditions` under `name`, with the tracker's area.
RegParamRecord RecordOf(const std::string& name, const CurrentConditions& conditions,
                        bool areaSaved, const PreviewRect& area);

// What a recalled record sets in the conditions panel.
struct PanelRecall {
    int resolution = 0;  // the list entry "%d" of it, else the second entry
    std::uint8_t feeder = 0;
    std::uint8_t method = 0;
    int density = 0;   // the density text "%d" and the slider's position
    int scanType = 0;  // 0 black and white, 1 grey, 2 colour
    // Black and white: the density list's selection (0..6) and the saved
    // selection text.
    int densityIndex = 0;
    std::string selectionText;
};

struct Recall {
    CurrentConditions conditions;     // shown in the conditions group
    std::optional<PreviewRect> area;  // the tracker's area, when saved
    PanelRecall panel;
    int pairIndex = 0;  // the density pair that takes `pair`
    DensityPair pair;
};

// The recall of `record` into a panel whose scan type list has
// `scanTypeCount` entries, given the source's current density pairs. A preset the
// panel cannot select (grey or colour missing from the list) falls back to
// black and white with preset 0 and pair 0's values, which then stay as
// they are.
Recall PlanRecall(const RegParamRecord& record, int scanTypeCount,
                  const twainport::TwainTestState& state);

}  // namespace scanfront
