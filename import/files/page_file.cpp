#include "import/files/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/import_progress.h"
#include "platform/atomic_file.h"
#include "platform/crash_point.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"

namespace {

constexpr std::size_t kCopyChunk = 1 << 20;
// The part of the import's bar that writing the page file fills.
constexpr int kCopyStartPos = 44;
constexpr int kCopyEndPos = 84;

// A page file being written: a temporary file beside the page's name that
// takes the name only when complete, and is removed otherwise.
class PendingFile {
public:
    explicit PendingFile(const std::string& pageFile)
        : path_(platform::JoinPath(platform::FolderOf(pageFile),
                                   std::string(platform::kPendingPagePrefix) + "XXXXXX")) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            path_.clear();
            return;
        }
        // Created for the owner alone; a page file gets the usual mode.
        if (::fchmod(fd_, platform::NewFileMode()) != 0) error_ = errno;
    }
    ~PendingFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The errno of the first step that failed; 0 while all went well.
    int error() const { return error_; }

    void Write(const std::uint8_t* bytes, std::size_t size) {
        while (error_ == 0 && size > 0) {
            const ssize_t written = ::write(fd_, bytes, size);
            if (written < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    // Streams the source through one buffer of at most a chunk, telling
    // `progress` after each chunk how much of it is copied.
    void CopyFrom(const std::string& source, const CopyProgress& progress) {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            error_ = errno;
            return;
        }
        // A buffer no larger than the file, left unfilled: most files
        // imported are far smaller than a chunk.
        struct stat size {};
        const std::uint64_t total = ::fstat(in, &size) == 0 && size.st_size >= 0
                                        ? static_cast<std::uint64_t>(size.st_size)
                                        : 0;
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
            if (progress) progress(copied, std::max(copied, total));
        }
        ::close(in);
    }

    // The source's modification time, the owner's write permission, and the
    // bytes on the disk.
    void FinishLike(const std::string& source) {
        struct stat from {};
        struct stat own {};
        if (error_ != 0) return;
        if (::stat(source.c_str(), &from) != 0 || ::fstat(fd_, &own) != 0) {
            error_ = errno;
            return;
        }
        const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, from.st_mtim};
        if (::futimens(fd_, times.data()) != 0 || ::fchmod(fd_, own.st_mode | S_IWUSR) != 0 ||
            ::fsync(fd_) != 0) {
            error_ = errno;
        }
    }

    // Gives the file its name, and flushes the folder so that the name is on
    // the disk before anything that refers to it; fails (EEXIST) when the
    // name was taken meanwhile.
    void MoveTo(const std::string& pageFile) {
        if (error_ != 0) return;
        ::close(fd_);
        fd_ = -1;
        platform::CrashPoint("page-written");
        error_ = platform::RenameWithoutReplacing(path_, pageFile);
        if (error_ != 0) return;
        path_.clear();
        error_ = platform::SyncFolder(std::string(platform::FolderOf(pageFile)));
        if (error_ != 0) ::unlink(pageFile.c_str());
    }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

bool IsDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

PagePlacement Told(PagePlacement placement) {
    platform::Inform(placement == PagePlacement::DiskFull
                         ? "空き容量が不足しています。"
                         : "エラーが発生しました。\n処理を中断します。",
                     {}, platform::Raise::MainWindow);
    return placement;
}

PagePlacement FailureOf(int error) {
    return Told(IsDiskFull(error) ? PagePlacement::DiskFull : PagePlacement::Failed);
}

}  // namespace

int CopyToNewFile(const std::string& source, const std::string& target,
                  const CopyProgress& progress) {
    PendingFile pending(target);
    pending.CopyFrom(source, progress);
    pending.FinishLike(source);
    pending.MoveTo(target);
    return pending.error();
}

PagePlacement PlacePageFile(imaging::ImagingControl& control, ImportProgress* progress,
                            const std::string& pageFile, const SaveFormat& save,
                            const std::string& source, bool copy) {
    if (copy) {
        CopyProgress bar;
        if (progress != nullptr) {
            bar = [progress](std::uint64_t copied, std::uint64_t total) {
                progress->SetPos(kCopyStartPos +
                                 static_cast<int>((kCopyEndPos - kCopyStartPos) * copied / total));
            };
        }
        const int error = CopyToNewFile(source, pageFile, bar);
        if (progress != nullptr) progress->SetPos(kCopyEndPos);
        return error == 0 ? PagePlacement::Placed : FailureOf(error);
    }
    std::vector<std::uint8_t> encoded;
    if (control.SaveMemory(encoded, static_cast<short>(save.format), static_cast<short>(save.bits),
                           static_cast<short>(save.quality)) != imaging::kStatusOk) {
        return Told(PagePlacement::Failed);
    }
    PendingFile pending(pageFile);
    pending.Write(encoded.data(), encoded.size());
    if (pending.error() != 0) return FailureOf(pending.error());
    // The page must leave the folder's drive with room to spare (the check
    // tells the user itself).
    if (CheckDiskFreeSpace(std::string(platform::FolderOf(pageFile)))) {
        return PagePlacement::DiskFull;
    }
    if (progress != nullptr) progress->SetPos(kCopyEndPos);
    pending.FinishLike(source);
    pending.MoveTo(pageFile);
    return pending.error() == 0 ? PagePlacement::Placed : FailureOf(pending.error());
}
