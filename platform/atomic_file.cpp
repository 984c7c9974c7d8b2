/*
 * Writes files by way of a temporary neighbour that is renamed over the target, and reads,
 * compares and renames files with plain system calls. An AtomicFileWriter gathers small pieces in
 * a buffer, flushes it before anything that must come after them, and remembers its first error,
 * after which further writes and Commit fail. The two whole-file functions are a writer used once:
 * write, commit, or report that error. Renames that must not replace go to the kernel first and
 * fall back on links.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/paths.h"

namespace platform {
namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Sole owner of a descriptor, closed on every way out; a failed open (-1) may be held and is left
// alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the rest is offered again until none is
        // left. On failure errno is still that of the write.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Copies what is left of `from` to the end of `to` with read and write.
bool CopyByReading(int from, int to) {
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
    }
}

// Copies what is left of `from` to the end of `to` inside the kernel, or by
// reading and writing where the kernel cannot copy between the two files.
bool CopyInKernel(int from, int to) {
    bool first = true;
    while (true) {
        // The null offsets make the call use and advance both files' own positions, so each round
        // goes on where the last one stopped. 0 means the end of `from`.
        const ssize_t copied =
            ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) {
            first = false;
            continue;
        }
        const bool unsupported =
            errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        // Only a refusal of the very first call leads to reading and writing; an error after some
        // bytes were copied is a failure, with errno left for the caller.
        return first && unsupported && CopyByReading(from, to);
    }
}

// The kernel shows the mask in /proc without changing it; where it does not,
// it is found by setting it and putting it back.
mode_t ReadFileCreationMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            // The value is octal text after the 6 characters of "Umask:"; strtoul skips the blank
            // before it.
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

mode_t FileCreationMask() {
    // Found once and kept, so a later change of the process's mask is not seen here.
    static const mode_t mask = ReadFileCreationMask();
    return mask;
}

mode_t NewFileMode(mode_t requested) {
    // 0666 under a mask of 022 gives 0644.
    return requested & ~FileCreationMask();
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        // The rename in Commit is meant to replace regular files only, so a folder or device at
        // the path is refused before anything is made.
        if (!S_ISREG(existing.st_mode)) {
            Fail(EISDIR);
            return;
        }
        mode = existing.st_mode & 07777;
    }
    // In the target's own folder, because rename cannot move a file to another file system.
    // mkstemp replaces the six X in place, so `temporary_` then holds the real name.
    temporary_ = std::string(FolderOf(path)) + std::string(kPendingSavePrefix) + "XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        // No file was made, so the destructor must have no name to remove.
        temporary_.clear();
        Fail(errno);
        return;
    }
    // mkstemp makes the file with mode 0600, so the wanted mode has to be set explicitly.
    if (::fchmod(fd_, mode) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::Fail(int error) {
    // The first error stays, since later ones tend to follow from it. An errno of 0 becomes EIO,
    // as 0 would read as success in ok().
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool AtomicFileWriter::Flush() {
    if (!ok()) return false;
    const bool written = WriteAll(fd_, buffer_);
    buffer_.clear();
    return written || Fail(errno);
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    return WriteRepeated(bytes, 1);
}

bool AtomicFileWriter::WriteRepeated(std::string_view bytes, std::uint64_t times) {
    constexpr std::size_t kBufferSize = std::size_t{1} << 16;
    if (!ok()) return false;
    for (std::uint64_t i = 0; i < times; ++i) {
        // Two pieces of 40000 bytes: the second would make 80000, over 65536, so the first is
        // flushed and the second buffered. A piece of 65536 or more goes straight to the file,
        // after any buffered bytes, which keeps the order.
        if (buffer_.size() + bytes.size() > kBufferSize && !Flush()) return false;
        if (bytes.size() >= kBufferSize) {
            if (!WriteAll(fd_, bytes)) return Fail(errno);
        } else {
            buffer_.append(bytes);
        }
    }
    return true;
}

bool AtomicFileWriter::WriteFileOf(const std::string& source) {
    // Earlier pieces must be in the file first, both to precede the copy and for the size test
    // below to count them.
    if (!Flush()) return false;
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) return Fail(errno);
    struct stat written {};
    if (::fstat(fd_, &written) != 0) return Fail(errno);
    // A clone replaces the whole file, so only one still empty takes it.
    if (written.st_size == 0 && ::ioctl(fd_, FICLONE, from.get()) == 0) {
        // The clone leaves the file position at 0; without the seek, a later piece would overwrite
        // the cloned bytes.
        return ::lseek(fd_, 0, SEEK_END) >= 0 || Fail(errno);
    }
    return CopyInKernel(from.get(), fd_) || Fail(errno);
}

bool AtomicFileWriter::Commit() {
    if (!Flush()) return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // a file without its contents.
    if (::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    // Given up before the close, so that the destructor does not close the same number again even
    // when the close fails.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail(errno);
    // The temporary name is gone now; clearing it keeps the destructor from unlinking it.
    temporary_.clear();
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* errorNumber) {
    AtomicFileWriter file(path);
    if (file.Write(bytes) && file.Commit()) return true;
    if (errorNumber) *errorNumber = file.errorNumber();
    return false;
}

bool CopyFileAtomically(const std::string& source, const std::string& target, int* errorNumber) {
    AtomicFileWriter file(target);
    if (file.WriteFileOf(source) && file.Commit()) return true;
    if (errorNumber) *errorNumber = file.errorNumber();
    return false;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    // Read in place into a string of the file's size and a byte more, so
    // that a whole file (a rendered page is megabytes) takes one read and
    // one more that finds its end; a file that grows meanwhile grows it.
    struct stat info {};
    const std::size_t expected = ::fstat(fd.get(), &info) == 0 && info.st_size > 0
                                     ? static_cast<std::size_t>(info.st_size)
                                     : 0;
    std::string bytes(std::min(expected + 1, maxBytes), '\0');
    std::size_t size = 0;
    while (size < maxBytes) {
        // A file of 10 bytes starts with 11 and never gets here. One whose size reads as 0 starts
        // with 1 byte, then grows to 65536 and doubles from there, up to `maxBytes`.
        if (size == bytes.size()) bytes.resize(std::min(std::max(size * 2, kReadChunk), maxBytes));
        const ssize_t got = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    return bytes;
}

// Read chunk by chunk into two buffers of their own, so that comparing large
// files touches no more memory than two chunks.
bool SameBytesInTwoFiles(const std::string& first, const std::string& second) {
    const FileDescriptor a(::open(first.c_str(), O_RDONLY | O_CLOEXEC));
    const FileDescriptor b(::open(second.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat aInfo {};
    struct stat bInfo {};
    if (a.get() < 0 || b.get() < 0 || ::fstat(a.get(), &aInfo) != 0 ||
        ::fstat(b.get(), &bInfo) != 0) {
        return false;
    }
    if (aInfo.st_size != bInfo.st_size) return false;
    // The same device and inode mean two names of one file, which do not count as two files.
    if (aInfo.st_dev == bInfo.st_dev && aInfo.st_ino == bInfo.st_ino) return false;
    std::string aBytes(kReadChunk, '\0');
    std::string bBytes(kReadChunk, '\0');
    for (;;) {
        const ssize_t aGot = ::read(a.get(), aBytes.data(), aBytes.size());
        if (aGot < 0) return false;
        std::size_t bGot = 0;
        while (bGot < static_cast<std::size_t>(aGot)) {
            // Reads of the two files may come back in different lengths, so `b` is read until it
            // has as many bytes as `a` gave; its end before that means they differ.
            const ssize_t got = ::read(b.get(), bBytes.data() + bGot, aBytes.size() - bGot);
            if (got <= 0) return false;
            bGot += static_cast<std::size_t>(got);
        }
        if (aGot == 0) {
            char extra = 0;
            // `a` has ended; `b` may have grown since the sizes were compared, so it must be at
            // its end too.
            return ::read(b.get(), &extra, 1) == 0;
        }
        if (std::memcmp(aBytes.data(), bBytes.data(), bGot) != 0) return false;
    }
}

int SyncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return errno;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

namespace {

bool& NoReplaceUnsupported() {
    static bool unsupported = false;
    return unsupported;
}

// The rename where the file system cannot refuse a replacement itself.
int RenameByLink(const std::string& from, const std::string& to) {
    // link fails with EEXIST when `to` exists, so the test and the making of the name are one
    // step.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        // The old name could not be removed, so the new one is taken back; errno is saved first
        // because that unlink may change it.
        const int failed = errno;
        ::unlink(to.c_str());
        return failed;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // A folder, or a file system without links.
    if (KindOf(to) != EntryKind::Missing) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (!NoReplaceUnsupported()) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // These two say that the file system or kernel does not know the flag or call; any other
        // error, EEXIST among them, is the answer.
        if (errno != EINVAL && errno != ENOSYS) return errno;
    }
    return RenameByLink(from, to);
}

ScopedNoReplaceUnsupported::ScopedNoReplaceUnsupported() {
    NoReplaceUnsupported() = true;
}

ScopedNoReplaceUnsupported::~ScopedNoReplaceUnsupported() {
    NoReplaceUnsupported() = false;
}

}  // namespace platform
