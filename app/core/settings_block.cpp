/*
 * Carries the settings between memory and the profile by means of two tables that tie a key to a
 * field and its default. The constructor, Load and Save walk both tables, so a new plain setting
 * needs a field and a row but no further code here. PrintTargetPatterns is derived from
 * KankyoPrintUserSelect and KankyoPrintFileExt; after either changes, ApplyPrintTargets has to run
 * before IsPrintTarget can answer for the new values.
 */
#include "app/core/settings_block.h"

#include <algorithm>

#include "app/core/profile_store.h"
#include "platform/utf8.h"
#include "store/text_helpers.h"

namespace {

// The pointer to member lets one loop reach a different field for each row. A cap of nullopt
// leaves the value unbounded.
struct IntSetting {
    std::string_view key;
    int SettingsBlock::*field;
    int defaultValue;
    std::optional<int> cap;
};

struct TextSetting {
    std::string_view key;
    std::string SettingsBlock::*field;
    std::string_view defaultValue;
};

constexpr int kWhite = 0x00FFFFFF;
// Lies outside the range 0x00BBGGRR, so it cannot be mistaken for a real colour.
constexpr int kSystemButtonFace = -1;

// Each int field except RegistrationLimit needs a row here: the fields have no initialisers of
// their own, so one left out would hold an indeterminate value after construction.
const IntSetting kIntSettings[] = {
    {"KankyoAutoCmp1", &SettingsBlock::KankyoAutoCmp1, 2, std::nullopt},
    {"KankyoAutoCmp2", &SettingsBlock::KankyoAutoCmp2, 1, 2},
    {"KankyoAutoCmp3", &SettingsBlock::KankyoAutoCmp3, 1, 1},
    {"KankyoAutoCmp4", &SettingsBlock::KankyoAutoCmp4, 1, 2},
    {"KankyoBmpRes", &SettingsBlock::KankyoBmpRes, 400, std::nullopt},
    {"KankyoScanNameDate", &SettingsBlock::KankyoScanNameDate, 1, std::nullopt},
    {"KankyoScanNameTime", &SettingsBlock::KankyoScanNameTime, 2, std::nullopt},
    {"KankyoScanDeskew", &SettingsBlock::KankyoScanDeskew, 0, std::nullopt},
    {"KankyoScanSpin", &SettingsBlock::KankyoScanSpin, 0, std::nullopt},
    {"KankyoScanSpinR", &SettingsBlock::KankyoScanSpinR, 0, std::nullopt},
    {"KankyoScanInvert", &SettingsBlock::KankyoScanInvert, 0, std::nullopt},
    {"KankyoScanCreateStack", &SettingsBlock::KankyoScanCreateStack, 1, std::nullopt},
    {"KankyoPrintSpaceX", &SettingsBlock::KankyoPrintSpaceX, 0, std::nullopt},
    {"KankyoPrintSpaceY", &SettingsBlock::KankyoPrintSpaceY, 0, std::nullopt},
    {"KankyoPrintRotate", &SettingsBlock::KankyoPrintRotate, 1, std::nullopt},
    {"KankyoPrintImage", &SettingsBlock::KankyoPrintImage, 1, std::nullopt},
    {"KankyoPrintUserSelect", &SettingsBlock::KankyoPrintUserSelect, 0, std::nullopt},
    {"KankyoShowExtMode", &SettingsBlock::KankyoShowExtMode, 0, std::nullopt},
    {"KankyoShowFontSize", &SettingsBlock::KankyoShowFontSize, 120, std::nullopt},
    {"KankyoShowExpand", &SettingsBlock::KankyoShowExpand, 1, std::nullopt},
    {"KankyoShowMakePrintThumb", &SettingsBlock::KankyoShowMakePrintThumb, 1, std::nullopt},
    {"KankyoOCRLanguage", &SettingsBlock::KankyoOCRLanguage, 2, std::nullopt},
    {"KankyoOCRProgram", &SettingsBlock::KankyoOCRProgram, -1, std::nullopt},
    {"KankyoOCRStringType", &SettingsBlock::KankyoOCRStringType, 2, std::nullopt},
    {"KankyoViewerConfirm", &SettingsBlock::KankyoViewerConfirm, 0, std::nullopt},
    {"KankyoViewerGoFromSearch", &SettingsBlock::KankyoViewerGoFromSearch, 0, std::nullopt},
    {"KankyoColorBackColor", &SettingsBlock::KankyoColorBackColor, kWhite, std::nullopt},
    {"KankyoColorItemColor", &SettingsBlock::KankyoColorItemColor, kSystemButtonFace, std::nullopt},
};

const TextSetting kTextSettings[] = {
    {"KankyoScanNameBase", &SettingsBlock::KankyoScanNameBase, ""},
    {"KankyoPrintFileExt", &SettingsBlock::KankyoPrintFileExt, "*.doc, *.xls, *.xlb"},
};

constexpr int kRegistrationLimit = 500;
constexpr int kMaxPrintTargets = 16;
constexpr int kPrintTargetRowBytes = 11;  // items of at most 10 bytes
constexpr std::size_t kMaxPatternBytes = 10;

// "*." + extension for an item, or nothing when the item cannot be one.
std::optional<std::string> PatternOf(const std::string& item) {
    std::string pattern = item;
    // "doc", ".doc" and "*.doc" all become "*.doc".
    if (!pattern.starts_with("*.")) pattern.insert(0, pattern.starts_with(".") ? "*" : "*.");
    // The limit counts the "*." too, so "markdown" with its 8 bytes just passes. Size 2 means that
    // nothing follows the "*.", as for an empty item or ".".
    if (pattern.size() > kMaxPatternBytes || pattern.size() == 2) return std::nullopt;
    // The search starts after the leading "*.", so "tar.gz" is refused for its second point.
    if (pattern.find_first_of("*.", 2) != std::string::npos) return std::nullopt;
    return pattern;
}

}  // namespace

SettingsBlock::SettingsBlock() {
    for (const IntSetting& setting : kIntSettings)
        this->*setting.field = setting.defaultValue;
    for (const TextSetting& setting : kTextSettings)
        this->*setting.field = std::string(setting.defaultValue);
    RegistrationLimit = kRegistrationLimit;
    ApplyPrintTargets();
}

void SettingsBlock::Load(const ProfileStore& profile, int buttonFaceColor) {
    for (const IntSetting& setting : kIntSettings)
        this->*setting.field = profile.GetInt(setting.key, setting.defaultValue);
    for (const TextSetting& setting : kTextSettings)
        this->*setting.field = profile.GetString(setting.key, setting.defaultValue);
    ApplyCaps();
    ApplyPrintTargets();
    RegistrationLimit = kRegistrationLimit;
    // Done after the read, so that a missing key and a stored -1 are treated alike. The field then
    // holds the resolved colour, and that is what Save writes.
    if (KankyoColorItemColor == kSystemButtonFace) KankyoColorItemColor = buttonFaceColor;
}

void SettingsBlock::Save(ProfileStore& profile) {
    // Caps the block itself and not just the output, so that memory and file agree.
    ApplyCaps();
    for (const IntSetting& setting : kIntSettings)
        profile.WriteInt(setting.key, this->*setting.field);
    for (const TextSetting& setting : kTextSettings)
        profile.WriteString(setting.key, this->*setting.field);
}

void SettingsBlock::ApplyCaps() {
    for (const IntSetting& setting : kIntSettings) {
        // Only the upper end is bounded: with a cap of 2, a stored 7 becomes 2, while lower values
        // stay as they are.
        if (setting.cap && this->*setting.field > *setting.cap) this->*setting.field = *setting.cap;
    }
}

void SettingsBlock::ApplyPrintTargets() {
    // Cleared first, so that neither the early return nor a refused list leaves old patterns
    // behind.
    PrintTargetPatterns.clear();
    if (KankyoPrintUserSelect == 0) return;
    if (auto patterns = PrintTargetPatternsOf(KankyoPrintFileExt)) {
        PrintTargetPatterns = std::move(*patterns);
    }
}

bool SettingsBlock::IsPrintTarget(std::string_view extension) const {
    return std::any_of(
        PrintTargetPatterns.begin(), PrintTargetPatterns.end(), [&](const std::string& pattern) {
            // The size test keeps a bare "*." from matching an empty extension, and substr(2) from
            // throwing on a shorter string. For "*.doc" the part compared is "doc".
            return pattern.size() > 2 &&
                   platform::EqualsIgnoreAsciiCase(extension, std::string_view(pattern).substr(2));
        });
}

std::optional<std::vector<std::string>> PrintTargetPatternsOf(std::string_view extensions) {
    int count = 0;
    std::vector<std::string> items;
    if (SplitCsvLine(extensions, count, &items, kMaxPrintTargets, kPrintTargetRowBytes, 0, 0) !=
        kCsvDone) {
        return std::nullopt;
    }
    std::vector<std::string> patterns;
    for (const std::string& item : items) {
        auto pattern = PatternOf(item);
        // One unusable item refuses the whole list: "doc,tar.gz" gives nothing, not just "*.doc".
        if (!pattern) return std::nullopt;
        patterns.push_back(std::move(*pattern));
    }
    return patterns;
}
