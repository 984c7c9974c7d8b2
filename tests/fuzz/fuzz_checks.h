// What the fuzzers share: a failed check aborts, so that libFuzzer keeps the
// input that broke it; images are decoded only up to a size that keeps each
// run short (the decoders' own limits are far larger).
#pragma once

#include <cstdint>
#include <cstdlib>

namespace fuzzing {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline constexpr std::int64_t kMaxFuzzedPixels = std::int64_t{1} << 22;

inline bool SmallEnoughToDecode(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width * height <= kMaxFuzzedPixels;
}

}  // namespace fuzzing
