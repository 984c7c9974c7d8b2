// A file being written beside the name it is to take: a temporary file in
// the target's folder that takes the name only when complete, on the disk
// and free, and is removed otherwise. Page files of an import and exported
// files are written through it, so that neither ever replaces a file nor
// leaves a half-written one under its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class PendingFile {
public:
    // Makes the temporary file in the folder of `target`.
    explicit PendingFile(const std::string& target);
    // Removes the temporary file unless it took its name.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The errno of the first step that failed; 0 while all went well.
    int error() const { return error_; }

    void Write(const std::uint8_t* bytes, std::size_t size);
    // Streams `source` through one buffer of at most a megabyte, telling
    // `progress` after each chunk how much is copied; fails (EIO) unless
    // the bytes written are as many as the source holds at the end.
    void CopyFrom(const std::string& source,
                  const std::function<void(std::uint64_t, std::uint64_t)>& progress);
    // Gives the file the modification time of `source` and its owner's write
    // permission, and flushes its bytes to the disk.
    void FinishLike(const std::string& source);
    // Gives the file the name `target` and flushes the folder so that the
    // name is on the disk; fails (EEXIST) when the name was taken meanwhile.
    void MoveTo(const std::string& target);

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// Told after each chunk of a copy: the bytes copied so far and the bytes
// to copy (never fewer than those copied).
using CopyProgress = std::function<void(std::uint64_t copied, std::uint64_t total)>;

// Copies `source` to `target`, a name that must be free: the copy appears
// under it only when complete, as long as the source, and on the disk (the
// file and its folder flushed), with the source's modification time, and
// never replaces a file. 0, or the errno of the step that failed (EEXIST
// when the name was taken).
int CopyToNewFile(const std::string& source, const std::string& target,
                  const CopyProgress& progress = {});

}  // namespace platform
