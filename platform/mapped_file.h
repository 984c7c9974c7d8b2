// A regular file's bytes, in memory for as long as the object lives. A file
// of up to 64 MiB is read whole: a copy that another program cannot cut
// short under the reader. A larger one is mapped read-only, so that only the
// pages that are read are brought in and looking at its header costs a few
// pages, never the file's size (a mapped file cut short while it is read
// ends the program; a file that large being cut at that moment is the price
// of not reading a gigabyte to find out it is no picture).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
    void ReadWhole(int fd, std::size_t size);

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> copy_;
    bool mapped_ = false;
    int error_ = 0;
    bool unopened_ = false;
};

}  // namespace platform
