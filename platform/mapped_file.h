// A regular file's bytes, mapped read-only into memory for as long as the
// object lives. Only the pages that are read are brought in, so looking at
// the header of a large file costs a few pages, never the file's size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class MappedFile {
public:
    // Maps the file at `path`; a file that is no regular file (a pipe, a
    // device, a folder) is not opened for reading and fails with ENODEV.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // 0, or the errno of the step that failed (the open's: ENOENT, EACCES).
    int error() const { return error_; }
    // Whether the failure was that the file could not be opened.
    bool unopened() const { return unopened_; }
    // The file's bytes; empty for an empty file and on failure.
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int error_ = 0;
    bool unopened_ = false;
};

}  // namespace platform
