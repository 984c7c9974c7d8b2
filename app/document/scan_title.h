// The default title of a scanned document: the scan-title base of the
// settings, then the date and the time in the forms the settings choose,
// parts separated by "／".
#pragma once

#include <string>

#include "platform/ole_date.h"

struct SettingsBlock;

// KankyoScanNameBase, then by KankyoScanNameDate "%d年%d月%d日" (1) or
// "%d月%d日" (2), then by KankyoScanNameTime "%d時%d分" (1) or
// "午前%d時%d分" / "午後%d時%d分" (2), each part after the first following
// "／"; numbers without leading zeros.
std::string MakeScanTitle(const SettingsBlock& settings, const platform::DateTimeParts& now);
