// Whole-file reads, atomic whole-file writes and renames that never replace.
// A write goes to a temporary file in the target's folder, is flushed to disk
// and renamed over the target, so a failed write leaves the old file as it
// was. New files get their mode under the user's file creation mask.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file creation mask (umask) the program runs under, read on the first
// call. main reads it before any thread starts; every path that creates a
// file asks here rather than calling umask(), which sets the process-wide
// mask to find it.
mode_t FileCreationMask();

// The mode a new file asked to have `requested` gets under that mask.
mode_t NewFileMode(mode_t requested = 0666);

// A file written in pieces that replaces (or creates) its path only when
// committed. The pieces go to a temporary file in the target's folder, which
// Commit flushes to disk and renames over the target; an object destroyed
// without Commit removes the temporary file and leaves the target as it was.
// An existing target's permission bits are kept; a new target gets the
// usual mode under the user's file creation mask.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once a step has failed (also when the temporary file could not
    // be made); `errorNumber` then holds its errno (ENOSPC for a full disk).
    bool ok() const { return error_ == 0; }
    int errorNumber() const { return error_; }

    bool Write(std::string_view bytes);
    // `bytes` written `times` times in a row.
    bool WriteRepeated(std::string_view bytes, std::uint64_t times);
    // The whole of the file `source` written: into a file still empty as a
    // clone of its extents where the file system shares them (a reflink),
    // else copied by the kernel, else read and written.
    bool WriteFileOf(const std::string& source);
    // Puts the written file in place of the target; false, with the target
    // unchanged, when that fails or an earlier step failed.
    bool Commit();

private:
    bool Flush();
    bool Fail(int error);

    std::string path_;
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
    int error_ = 0;
};

// Replaces (or creates) `path` with `bytes`. An existing file keeps its
// permission bits. False, with nothing changed, when the file cannot be
// written; `errorNumber`, when given, then holds the errno of the failing
// step (ENOSPC for a full disk).
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         int* errorNumber = nullptr);

// Replaces (or creates) `target` with a copy of the file `source`, as
// `WriteFileAtomically` does: a crash never leaves a half-written target, an
// existing target keeps its permission bits (a read-only one is replaced
// too), and where the file system can share extents the copy is a reflink.
bool CopyFileAtomically(const std::string& source, const std::string& target,
                        int* errorNumber = nullptr);

// At most `maxBytes` bytes from the start of the file; nothing when it cannot
// be opened for reading.
std::optional<std::string> ReadFileBytes(
    const std::string& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// True when `first` and `second` are two distinct files (not two names of
// one file) holding the same bytes; false also when either cannot be read.
bool SameBytesInTwoFiles(const std::string& first, const std::string& second);

// Flushes the entries of `folder` (a file made, renamed or removed in it) to
// the disk. 0, or the system error number.
int SyncFolder(const std::string& folder);

// Renames `from` to `to` unless `to` exists. 0, or the system error number
// (EEXIST when `to` exists). Where the file system cannot refuse a
// replacement itself, a file is renamed by a new link under `to` (which
// fails when `to` exists) and the removal of `from`; a folder, or a file on
// a file system without links, after a test that `to` does not exist.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// While one lives, RenameWithoutReplacing works as on a file system that
// cannot refuse a replacement itself (for tests).
class ScopedNoReplaceUnsupported {
public:
    ScopedNoReplaceUnsupported();
    ~ScopedNoReplaceUnsupported();
    ScopedNoReplaceUnsupported(const ScopedNoReplaceUnsupported&) = delete;
    ScopedNoReplaceUnsupported& operator=(const ScopedNoReplaceUnsupported&) = delete;
};

}  // namespace platform
