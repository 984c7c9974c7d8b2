// Whole-file reads and atomic whole-file writes. A write goes to a temporary
// file in the target's folder, is flushed to disk and renamed over the target,
// so a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Replaces (or creates) `path` with `bytes`. An existing file keeps its
// permission bits. False, with nothing changed, when the file cannot be
// written; `errorNumber`, when given, then holds the errno of the failing
// step (ENOSPC for a full disk).
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         int* errorNumber = nullptr);

// At most `maxBytes` bytes from the start of the file; nothing when it cannot
// be opened for reading.
std::optional<std::string> ReadFileBytes(
    const std::string& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace platform
