/*
 * Sweeps a folder for leftovers: an entry must pass a test of its kind and name, then one of its
 * age, before it is deleted. One that fails a test or cannot be removed is passed over and not
 * counted, and a folder that cannot be listed gives 0.
 */
#include "store/stale_temporary_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

// The unique ending mkstemp and mkdtemp give a name.
constexpr std::size_t kUniqueEnding = 6;
constexpr std::string_view kCompactionJournal = "~mb.info.mdb.tmp-journal";

bool HasUniqueEnding(std::string_view name, std::string_view prefix) {
    // The length must match exactly, so a longer name that merely starts with the prefix is kept.
    return name.size() == prefix.size() + kUniqueEnding && name.starts_with(prefix);
}

bool IsStaleTemporaryName(const platform::FolderEntry& entry) {
    // The kind decides which names count: a folder named like a page file stays.
    switch (entry.kind) {
        case platform::EntryKind::File:
            return HasUniqueEnding(entry.name, platform::kPendingPagePrefix) ||
                   HasUniqueEnding(entry.name, platform::kPendingSavePrefix) ||
                   entry.name == kCompactionJournal;
        case platform::EntryKind::Folder:
            return HasUniqueEnding(entry.name, platform::kCaptureFolderPrefix);
        default:
            return false;
    }
}

bool ChangedBefore(const std::string& path, const timespec& before) {
    struct stat status {};
    // lstat looks at the entry itself, not at a link's target. An entry that has vanished or
    // cannot be read counts as not stale.
    if (::lstat(path.c_str(), &status) != 0) return false;
    // Giving a file an old modification time does not make it look stale, because doing so renews
    // its status change time.
    const timespec& changed = status.st_ctim;
    return changed.tv_sec < before.tv_sec ||
           (changed.tv_sec == before.tv_sec && changed.tv_nsec < before.tv_nsec);
}

bool Remove(const std::string& path, platform::EntryKind kind) {
    if (kind == platform::EntryKind::File) return DeleteFileForce(path) == 0;
    // rmdir removes only an empty folder, so the contents must go first.
    return DeleteFolderContents(path) && ::rmdir(path.c_str()) == 0;
}

}  // namespace

int SweepStaleTemporaryFiles(const std::string& folder, const timespec& before) {
    int removed = 0;
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
        const std::string path = platform::JoinPath(folder, entry.name);
        if (IsStaleTemporaryName(entry) && ChangedBefore(path, before) && Remove(path, entry.kind))
            ++removed;
    }
    return removed;
}
