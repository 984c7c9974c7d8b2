/*
 * Keeps a short queue of running captures, each with the job it was asked for and a stamp of its
 * file. Start adds at the back and drops from the front; Take finds an entry by the job's source
 * and hands it over only if a fresh stamp equals the stored one.
 */
#include "import/captures_ahead.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/paths.h"

namespace {

constexpr std::size_t kMostAhead = 2;

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<CapturesAhead::FileStamp> CapturesAhead::StampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino), status.st_size,
                     Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

void CapturesAhead::Start(const CaptureJob& job, const CaptureTools& tools) {
    if (!IsRenderedAsItIs(job.document)) return;
    // Stamped before the capture starts, so that a change made while the renderer reads the file
    // shows up in Take.
    const std::optional<FileStamp> stamp = StampOf(job.document);
    if (!stamp) return;
    Started started{std::make_unique<CaptureFolder>(tools.tempDir),
                    std::make_unique<DocumentCapture>(tools)};
    if (started.folder->path().empty()) return;
    CaptureJob own = job;
    own.outputFolder = platform::WithTrailingSeparator(started.folder->path());
    if (!started.capture->Start(own)) return;
    // The caller's job is stored, not the copy with the private output folder.
    running_.push_back({job, *stamp, std::move(started)});
    if (running_.size() > kMostAhead) running_.pop_front();
}

std::optional<CapturesAhead::Started> CapturesAhead::Take(const CaptureJob& job) {
    if (job.source.empty()) return std::nullopt;
    const auto found = std::find_if(running_.begin(), running_.end(), [&job](const Entry& entry) {
        return entry.job.document == job.source && entry.job.pageLimit == job.pageLimit &&
               entry.job.resolution == job.resolution;
    });
    if (found == running_.end()) return std::nullopt;
    // The entry leaves the queue before the stamp is compared, so a stale capture is dropped on
    // return. A file that has since vanished gives no stamp, which equals none stored.
    Entry entry = std::move(*found);
    running_.erase(found);
    if (StampOf(job.source) != entry.stamp) return std::nullopt;
    return std::move(entry.started);
}
