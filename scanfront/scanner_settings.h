// "TwainScanner.ini", the settings file the scanner front end shares with the
// TWAIN library in the scanner settings folder: the saved conditions of the
// panel, the preview rectangles, the dialog's position and the scanner
// choice. Values are text; numbers are written with "%d" and read as a
// leading integer (text that is no number reads 0); a key is present when it
// reads non-empty; reads give at most 99 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scanfront {

inline constexpr const char* kCtlPanelSection = "CTL PANEL";
inline constexpr const char* kScanOptionKey = "SCAN OPTION";
inline constexpr const char* kScanDpiKey = "SCAN DPI";
inline constexpr const char* kAdfKey = "ADF";
inline constexpr const char* kPageSumKey = "PAGESUM";
inline constexpr const char* kTimeSumKey = "TIMESUM";
inline constexpr const char* kStartTimeKey = "STARTTIME";
inline constexpr const char* kNoudoKey = "NOUDO";
inline constexpr const char* kNoudoIndexKey = "NOUDO COMBOX INDEX";
inline constexpr const char* kNoudoStringKey = "NOUDO COMBOX STRING";
inline constexpr const char* kScanTypeIndexKey = "SCANTYPE COMBOX INDEX";
inline constexpr const char* kRangeAutoKey = "RANGEAUTO";

inline constexpr const char* kPreviewSection = "PREVIEW";
inline constexpr const char* kRectKey = "RECT";
inline constexpr const char* kFullRectKey = "FULLRECT";

inline constexpr const char* kWindowPosSection = "Window Pos";
inline constexpr const char* kStartPosXKey = "START POSX";
inline constexpr const char* kStartPosYKey = "START POSY";

inline constexpr const char* kScannerSetSection = "SCANNER SET";
inline constexpr const char* kScannerTypeKey = "SCANNER TYPE";
inline constexpr const char* kScannerModelKey = "SCANNER MODEL";
inline constexpr const char* kScannerDllNameKey = "SCANNER DLLNAME";
inline constexpr const char* kScannerSecNameKey = "SCANNER SECNAME";
inline constexpr const char* kScannerParaPortKey = "SCANNER PARA PORT";
inline constexpr const char* kSelectItemKey = "SELECTITEM";
inline constexpr const char* kTwainPortCheckKey = "TWAINPORT CHECK";

// The longest value a read gives (the read buffers hold 100 bytes).
inline constexpr size_t kSettingBytes = 99;

// A rectangle of [PREVIEW], stored as left, right, top, bottom.
struct PreviewRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool IsEmpty() const { return width() <= 0 || height() <= 0; }
    friend bool operator==(const PreviewRect&, const PreviewRect&) = default;
};

// The leading integer of `text` (blanks, an optional sign, digits; no digits
// read 0), held to the range of an int.
int LeadingInt(const std::string& text);

class ScannerSettings {
public:
    explicit ScannerSettings(std::string file);
    // "TwainScanner.ini" of the scanner settings folder.
    static ScannerSettings InSettingsFolder();

    // The value cut to kSettingBytes on a character boundary; "" when
    // missing.
    std::string Read(std::string_view section, std::string_view key) const;
    bool IsPresent(std::string_view section, std::string_view key) const;
    // The leading integer of a present value; nothing when not present.
    std::optional<int> ReadInt(std::string_view section, std::string_view key) const;
    int ReadInt(std::string_view section, std::string_view key, int missing) const;
    // The four numbers split at the first three commas; nothing unless all
    // four parts exist.
    std::optional<PreviewRect> ReadRect(std::string_view section, std::string_view key) const;

    bool Write(std::string_view section, std::string_view key, std::string_view text);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool WriteRect(std::string_view section, std::string_view key, const PreviewRect& rect);

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace scanfront
