// CapturesAhead: the captures of a run's next documents, started from the
// files they are imported from before their import, so that the renderer
// works while the import registers the documents before them. The capture
// of a document copied from such a file takes its capture over when the
// file is unchanged since it started; the others are dropped with their
// programs killed and their folders removed. Only PDFs are captured ahead:
// the office suite runs one conversion at a time on its profile.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "import/capture_folder.h"
#include "import/document_capture.h"

class CapturesAhead {
public:
    // A capture started ahead, writing its pages into a private folder.
    struct Started {
        // The folder goes after the program that writes into it.
        std::unique_ptr<CaptureFolder> folder;
        std::unique_ptr<DocumentCapture> capture;
    };

    // Starts capturing `job.document` with `tools` into a private folder in
    // the tools' temporary folder; the oldest of more than two is dropped.
    // A file that is no PDF, or a capture that cannot start, is passed by.
    void Start(const CaptureJob& job, const CaptureTools& tools);
    // The capture started ahead for `job` (its source, page limit and
    // resolution), handed over; none when there is none or its file changed
    // since.
    std::optional<Started> Take(const CaptureJob& job);
    // Drops every capture started ahead.
    void Clear() { running_.clear(); }
    int Count() const { return static_cast<int>(running_.size()); }

private:
    // What tells a file's contents apart without reading them.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        std::int64_t changed = 0;   // nanoseconds
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static std::optional<FileStamp> StampOf(const std::string& path);

    struct Entry {
        CaptureJob job;
        FileStamp stamp;
        Started started;
    };
    std::deque<Entry> running_;
};
