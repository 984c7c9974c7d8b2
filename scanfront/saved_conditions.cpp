/*
 * Translates between stored records, the current scan conditions and the texts and settings that
 * the pages show. RecordOf turns conditions into a record for saving, RowTexts formats a record
 * for the list, and PlanRecall works out what a chosen record sets. These functions change nothing
 * outside their results, so the caller applies a Recall itself. Preset indexes pass through
 * ValidPreset before they are used to look up a name or are saved.
 */
#include "scanfront/saved_conditions.h"

#include "platform/utf8.h"

namespace scanfront {
namespace {

// `text` padded with blanks to `columns` display columns, as "%-Ns" pads
// the double-byte text of the stored files.
std::string PadToColumns(std::string text, size_t columns) {
    // Width is counted in display columns, not bytes: 有 is three UTF-8 bytes but two columns, so
    // padding to 5 adds three blanks. Text that is already wider is left uncut.
    const size_t width = platform::DisplayWidth(text);
    if (width < columns) text.append(columns - width, ' ');
    return text;
}

std::string AreaText(const PreviewRect& area) {
    return std::to_string(area.left) + ", " + std::to_string(area.top) + ", " +
           std::to_string(area.right) + ", " + std::to_string(area.bottom);
}

}  // namespace

std::string DensityCaption(int presetIndex, int density, int contrast) {
    return std::string(kPresetNames[static_cast<size_t>(ValidPreset(presetIndex))]) + "(" +
           std::to_string(density) + "," + std::to_string(contrast) + ")";
}

const char* YesNoText(std::uint8_t flag) {
    return flag != 0 ? "有" : "無";
}

const char* MethodText(std::uint8_t method) {
    return method == 0 ? "普通" : "間欠";
}

std::array<std::string, kSavedListColumns> RowTexts(const RegParamRecord& record) {
    // The order must match kSavedListColumnTitles, as cells and titles are paired by position
    // alone.
    return {record.name,
            DensityCaption(record.presetIndex, record.density, record.contrast),
            PadToColumns(std::to_string(record.resolution), 4),
            PadToColumns(MethodText(record.method), 5),
            PadToColumns(YesNoText(record.feeder), 5),
            PadToColumns(YesNoText(record.areaSaved), 5),
            record.areaSaved != 0 ? AreaText(record.area) : std::string(16, ' ')};
}

RegParamRecord RecordOf(const std::string& name, const CurrentConditions& conditions,
                        bool areaSaved, const PreviewRect& area) {
    // The slot stays 0 here, because WriteSlot sets it when the record is stored.
    RegParamRecord record;
    record.name = std::string(CutRegParamName(name));
    record.density = static_cast<std::int16_t>(conditions.density);
    record.contrast = static_cast<std::int16_t>(conditions.contrast);
    record.resolution = static_cast<std::int16_t>(conditions.resolution);
    record.feeder = conditions.feeder;
    record.method = conditions.method;
    record.areaSaved = areaSaved ? 1 : 0;
    // The area is copied even when areaSaved is false, so readers must test the flag before using
    // it.
    record.area = area;
    record.presetIndex = ValidPreset(conditions.presetIndex);
    return record;
}

Recall PlanRecall(const RegParamRecord& record, int scanTypeCount,
                  const twainport::TwainTestState& state) {
    Recall recall;
    const int preset = ValidPreset(record.presetIndex);
    recall.conditions = {record.resolution, record.feeder, record.density,
                         record.contrast,   record.method, preset};
    if (record.areaSaved != 0) recall.area = record.area;
    recall.panel.resolution = record.resolution;
    recall.panel.feeder = record.feeder;
    recall.panel.method = record.method;
    recall.panel.density = record.density;
    recall.pairIndex = preset;
    recall.pair = {record.density, record.contrast};
    // A black-and-white preset is its own position in the density list. The other two map to scan
    // types by subtracting 6, so 7 gives 1 and 8 gives 2, and they return before a selection text
    // is set.
    if (preset < kBlackAndWhitePresets) {
        recall.panel.densityIndex = preset;
    } else if ((preset == kPresetGrey && scanTypeCount >= 2) ||
               (preset == kPresetColour && scanTypeCount >= 3)) {
        recall.panel.scanType = preset - 6;
        return recall;
    } else {
        // Using the source's current pair 0 means that applying the recall writes back the values
        // already there. The conditions keep the record's own preset and tones for display.
        recall.pairIndex = 0;
        recall.pair = CurrentPair(state, 0);
    }
    recall.panel.selectionText = kPresetNames[static_cast<size_t>(recall.pairIndex)];
    return recall;
}

}  // namespace scanfront
