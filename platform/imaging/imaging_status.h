// Statuses of the imaging control's methods. 0 is success; every other value
// is a failure, and the caller only ever tests for 0 or for the two values it
// names (memory short, disk full).
#pragma once

namespace imaging {

using Status = short;

inline constexpr Status kStatusOk = 0;
inline constexpr Status kStatusNoMemory = 20001;  // the image does not fit in memory
inline constexpr Status kStatusDiskFull = 20005;  // a save ran out of disk space
inline constexpr Status kStatusNoImage = 20010;   // the control holds no image
inline constexpr Status kStatusInvalidParameter = 20011;
inline constexpr Status kStatusFileNotFound = 20012;  // the file cannot be opened for reading
inline constexpr Status kStatusBadFile = 20013;       // not an image this control reads, or damaged
inline constexpr Status kStatusPageNotFound = 20014;
inline constexpr Status kStatusUnsupported = 20015;  // a format and depth this control cannot write
inline constexpr Status kStatusWriteFailed = 20016;  // the file cannot be written
inline constexpr Status kStatusNoControl = 20017;    // no control has been created

}  // namespace imaging
