// The letters on the shell's buttons and on the program icon, by bar, with
// the size their pictures are made at. The pictures of every letter here are
// made when the program is built (see ready_button_looks.h).
#pragma once

#include <array>
#include <span>

struct ToolBarGlyphs {
    std::span<const char* const> glyphs;  // UTF-8, one letter each
    int imageSize;
};

inline constexpr std::array<const char*, 7> kMainBarLetters = {"読", "検", "回", "束",
                                                               "全", "頁", "整"};
inline constexpr std::array<const char*, 5> kViewerBarLetters = {"戻", "画", "文", "情", "並"};
inline constexpr std::array<const char*, 7> kImageBarLetters = {"手", "拡", "回", "全",
                                                                "横", "縦", "文"};
inline constexpr std::array<const char*, 1> kProgramIconLetter = {"モ"};

inline constexpr ToolBarGlyphs kMainBarGlyphs{kMainBarLetters, 32};
inline constexpr ToolBarGlyphs kViewerBarGlyphs{kViewerBarLetters, 34};
inline constexpr ToolBarGlyphs kImageBarGlyphs{kImageBarLetters, 16};
inline constexpr ToolBarGlyphs kProgramIconGlyph{kProgramIconLetter, 64};

inline constexpr std::array<ToolBarGlyphs, 4> kAllToolBarGlyphs = {
    kMainBarGlyphs, kViewerBarGlyphs, kImageBarGlyphs, kProgramIconGlyph};
