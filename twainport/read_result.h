// The results of reading a page from the source.
#pragma once

namespace twainport {

enum class ReadResult : int {
    Failed = 0,
    LastPage = 1,
    MorePages = 2,
    Cancelled = -1,
    CloseRequested = -2,
    CancelledBeforeData = -10,
};

// The flags of a read.
inline constexpr unsigned kReadShowUi = 0x001;
inline constexpr unsigned kReadNative = 0x004;
inline constexpr unsigned kReadRowExactPreview = 0x010;
inline constexpr unsigned kReadTopDown = 0x080;
inline constexpr unsigned kReadOnePage = 0x100;

}  // namespace twainport
