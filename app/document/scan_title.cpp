/*
 * Builds the title by appending a date part and a time part to the base text. A mode other than 1
 * or 2 gives an empty part, which Append drops together with its separator.
 */
#include "app/document/scan_title.h"

#include "app/core/settings_block.h"

namespace {

constexpr int kNoon = 12;

std::string DatePart(int mode, const platform::DateTimeParts& now) {
    const std::string monthDay = std::to_string(now.month) + "月" + std::to_string(now.day) + "日";
    switch (mode) {
        case 1:
            return std::to_string(now.year) + "年" + monthDay;
        case 2:
            return monthDay;
        default:
            return {};
    }
}

std::string TimePart(int mode, const platform::DateTimeParts& now) {
    const std::string minute = std::to_string(now.minute) + "分";
    switch (mode) {
        case 1:
            return std::to_string(now.hour) + "時" + minute;
        case 2:
            // Both halves of the day count hours from 0 to 11: 0:05 gives 午前0時5分, 12:05 gives
            // 午後0時5分 and 23:05 gives 午後11時5分.
            return (now.hour < kNoon ? "午前" : "午後") +
                   std::to_string(now.hour < kNoon ? now.hour : now.hour - kNoon) + "時" + minute;
        default:
            return {};
    }
}

void Append(std::string& title, const std::string& part) {
    if (part.empty()) return;
    // With an empty base, the first part present starts the title without a separator.
    if (!title.empty()) title += "／";
    title += part;
}

}  // namespace

std::string MakeScanTitle(const SettingsBlock& settings, const platform::DateTimeParts& now) {
    std::string title = settings.KankyoScanNameBase;
    Append(title, DatePart(settings.KankyoScanNameDate, now));
    Append(title, TimePart(settings.KankyoScanNameTime, now));
    return title;
}
