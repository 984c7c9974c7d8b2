// The settings block: the "Kankyo" settings that the main frame loads once at
// creation, keeps for every part of the program to read, and writes back when
// the program closes or the settings sheet ends with OK. Also the print-target
// patterns made from "KankyoPrintFileExt" and the fixed registration limit.
// Colours are COLORREF values (0x00BBGGRR).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileStore;

struct SettingsBlock {
    // Every field at the default that a missing profile key gives; the item
    // colour at -1 (the system's button-face colour, resolved by Load).
    SettingsBlock();

    int KankyoAutoCmp1;  // 1-bit images: 0 unchanged, 1 TIFF G3, 2 TIFF G4, 3 PNG
    int KankyoAutoCmp2;  // grey images: 0 unchanged, 1 JPEG, 2 PNG
    int KankyoAutoCmp3;  // up to 256 colours: 0 unchanged, 1 PNG
    int KankyoAutoCmp4;  // 16 bits and more: 0 unchanged, 1 JPEG, 2 PNG
    int KankyoBmpRes;    // dpi assumed for BMP files without one
    std::string KankyoScanNameBase;
    int KankyoScanNameDate;  // 0 none, 1 year-month-day, 2 month-day
    int KankyoScanNameTime;  // 0 none, 1 24-hour, 2 12-hour
    int KankyoScanDeskew;
    int KankyoScanSpin;
    int KankyoScanSpinR;  // 0 left 90, 1 right 90, 2 180 degrees
    int KankyoScanInvert;
    int KankyoScanCreateStack;
    int KankyoPrintSpaceX;  // millimetres
    int KankyoPrintSpaceY;
    int KankyoPrintRotate;
    int KankyoPrintImage;
    int KankyoPrintUserSelect;
    std::string KankyoPrintFileExt;
    std::vector<std::string> PrintTargetPatterns;  // "*.ext", no profile key
    int KankyoShowExtMode;
    int RegistrationLimit;   // always 500, no profile key
    int KankyoShowFontSize;  // tenths of a point
    int KankyoShowExpand;
    int KankyoShowMakePrintThumb;
    int KankyoOCRLanguage;    // 0 Japanese, 1 English, 2 the last setting
    int KankyoOCRProgram;     // 0 built-in, 1 the OCR product, -1 not chosen
    int KankyoOCRStringType;  // 0 full-width, 1 half-width, 2 the last setting
    int KankyoViewerConfirm;
    int KankyoViewerGoFromSearch;
    int KankyoColorBackColor;
    int KankyoColorItemColor;

    // Reads every key with its default and applies the caps, rebuilds the
    // print-target patterns and sets the registration limit; an item colour
    // of -1 becomes `buttonFaceColor`.
    void Load(const ProfileStore& profile, int buttonFaceColor);
    // Applies the caps, then writes every key.
    void Save(ProfileStore& profile);
    // Rebuilds PrintTargetPatterns from KankyoPrintFileExt: empty unless
    // KankyoPrintUserSelect is set, and empty when any item is unusable.
    void ApplyPrintTargets();
    // Whether a file of `extension` (without its point) is of the print file
    // types, compared case-blind with each pattern after its "*.".
    bool IsPrintTarget(std::string_view extension) const;
    // Replaces values above their cap by the cap.
    void ApplyCaps();
};

// The print-target patterns ("*.ext") of a comma list of extensions; nothing
// when an item cannot be one (too long, empty, holding "*" or ".") or the
// list cannot be split.
std::optional<std::vector<std::string>> PrintTargetPatternsOf(std::string_view extensions);
