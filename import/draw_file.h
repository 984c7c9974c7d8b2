// Reads the handwriting product's drawing files (beginning "Qlp Draw") into
// the bytes of a 1-bit, top-down Windows bitmap file, which the import loads
// into the imaging control like a scanned black-and-white page. The width,
// height and resolution in the file are checked before anything is sized
// from them. No Qt, no exceptions leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int kDrawFileDone = 0;
inline constexpr int kDrawFileNotOpened = -10;
inline constexpr int kDrawFileNotDrawing = -1;  // no "Qlp Draw" and its zero byte
inline constexpr int kDrawFileNoMemory = -2;
// The header's width, height or resolution is not positive or too large,
// or the file ends inside the header.
inline constexpr int kDrawFileDamaged = -3;

// The most pixels a drawing may have: the largest page the imaging control
// can load (1 GiB at 4 bytes a pixel).
inline constexpr std::uint64_t kMaxDrawPixels = std::uint64_t{1} << 28;

// The most bytes of bitmap rows a drawing may make: those of the most pixels
// at a width that needs no padding (32 MiB). Rows are padded to 32 bits, so
// a drawing one pixel wide takes 32 times its pixels' worth.
inline constexpr std::uint64_t kMaxDrawRowBytes = kMaxDrawPixels / 8;

// The bitmap file of the drawing whose file bytes are `file`, in `bitmap`
// (replacing what it held). One of the results above.
int DecodeDrawFile(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& bitmap);

// The same for the file at `path`; `size` receives the bitmap's byte count.
// The header is checked before anything is sized or the rest is read, and
// the rest is read a piece at a time: the memory taken is the bitmap's,
// however large the file. kDrawFileNotOpened also when a read fails.
int LoadDrawFile(std::vector<std::uint8_t>& bitmap, std::size_t& size, const std::string& path);
