// A file's bytes mapped read-only into memory, without reading them into a
// copy: for a file this program wrote itself and nobody shrinks while it is
// mapped (a page rendered into the work folder), since a mapped file that
// shrinks faults its reader. Owns the mapping; unmapped when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file could not be opened or mapped (an empty file is
    // never mapped).
    bool IsMapped() const { return data_ != nullptr; }
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform
