/*
 * Builds a new file under a temporary name in the target's folder and renames it to the target
 * once its bytes are flushed. The first failure stays in error_, and the later steps check it and
 * do nothing, so CopyToNewFile can run them in a row and look at the result once at the end. The
 * order is fixed: fill the file, then FinishLike while the descriptor is open, then MoveTo, which
 * closes it. A non-empty path_ means the temporary name is still there for the destructor to
 * remove.
 */
#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/crash_point.h"
#include "platform/paths.h"

namespace platform {
namespace {

constexpr std::size_t kCopyChunk = 1 << 20;

}  // namespace

PendingFile::PendingFile(const std::string& target)
    : path_(JoinPath(FolderOf(target), std::string(kPendingPagePrefix) + "XXXXXX")) {
    // Replaces the X's in place, so path_ holds the real name afterwards.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        // No file was made, so the empty path keeps the destructor from unlinking the bare
        // pattern.
        path_.clear();
        return;
    }
    // Created for the owner alone; the file gets the usual mode.
    if (::fchmod(fd_, NewFileMode()) != 0) error_ = errno;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

void PendingFile::Write(const std::uint8_t* bytes, std::size_t size) {
    while (error_ == 0 && size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            // After EINTR error_ stays 0 and the same bytes are tried again; any other error ends
            // the loop through its condition.
            if (errno != EINTR) error_ = errno;
            continue;
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, the pointer moves on by 4
        // and 6 remain.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void PendingFile::CopyFrom(const std::string& source,
                           const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    if (error_ != 0) return;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error_ = errno;
        return;
    }
    // A buffer no larger than the file, left unfilled: most files are far
    // smaller than a chunk.
    struct stat size {};
    // Only an estimate, for the buffer and the progress; 0 when the size is unknown or zero.
    const std::uint64_t total =
        ::fstat(in, &size) == 0 && size.st_size >= 0 ? static_cast<std::uint64_t>(size.st_size) : 0;
    // A total of 0 gets a full chunk, since a read into an empty buffer would return 0 and look
    // like the end of the file.
    const std::size_t chunkSize =
        total > 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(total, kCopyChunk))
                  : kCopyChunk;
    const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
    std::uint64_t copied = 0;
    while (error_ == 0) {
        const ssize_t got = ::read(in, chunk.get(), chunkSize);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        if (got <= 0) break;
        Write(chunk.get(), static_cast<std::size_t>(got));
        copied += static_cast<std::uint64_t>(got);
        // A source that grows past its first size raises the total with it: 3500 copied of 3000 is
        // told as 3500 of 3500.
        if (progress) progress(copied, std::max(copied, total));
    }
    // A source cut short or grown while it was read gives no true copy.
    struct stat after {};
    struct stat written {};
    if (error_ == 0 && (::fstat(in, &after) != 0 || ::fstat(fd_, &written) != 0)) error_ = errno;
    // The second test counts the whole temporary file, so the copy must start on an empty one:
    // bytes put there earlier by Write end in EIO.
    if (error_ == 0 && (static_cast<std::uint64_t>(after.st_size) != copied ||
                        static_cast<std::uint64_t>(written.st_size) != copied)) {
        error_ = EIO;
    }
    ::close(in);
}

void PendingFile::FinishLike(const std::string& source) {
    struct stat from {};
    struct stat own {};
    if (error_ != 0) return;
    if (::stat(source.c_str(), &from) != 0 || ::fstat(fd_, &own) != 0) {
        error_ = errno;
        return;
    }
    const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, from.st_mtim};
    // The mode set at creation is kept, not the source's. The flush comes last so that it follows
    // the changes of time and mode.
    if (::futimens(fd_, times.data()) != 0 || ::fchmod(fd_, own.st_mode | S_IWUSR) != 0 ||
        ::fsync(fd_) != 0) {
        error_ = errno;
    }
}

void PendingFile::MoveTo(const std::string& target) {
    if (error_ != 0) return;
    ::close(fd_);
    // Keeps the destructor from closing a number the system may have given out again.
    fd_ = -1;
    CrashPoint("page-written");
    error_ = RenameWithoutReplacing(path_, target);
    if (error_ != 0) return;
    // The temporary name no longer exists, so the destructor has nothing to remove.
    path_.clear();
    error_ = SyncFolder(std::string(FolderOf(target)));
    // The name is taken back, so that a reported failure does not leave a file under it.
    if (error_ != 0) ::unlink(target.c_str());
}

int CopyToNewFile(const std::string& source, const std::string& target,
                  const CopyProgress& progress) {
    PendingFile pending(target);
    pending.CopyFrom(source, progress);
    pending.FinishLike(source);
    pending.MoveTo(target);
    return pending.error();
}

}  // namespace platform
