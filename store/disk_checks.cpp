/*
 * Decides whether a write may go ahead, warning the user itself whenever the answer is true, so
 * callers only have to stop. Free space is read through one replaceable source shared by the whole
 * process; the folder check does not use it.
 */
#include "store/disk_checks.h"

#include <sys/statvfs.h>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/known_folders.h"

namespace {

constexpr std::uint64_t kLeastFreeBytes = 0xFFFFFF;

std::optional<std::uint64_t> StatvfsFreeSpace(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize. The
    // cast comes first so that the product is computed in 64 bits: 4,096 blocks of 4,096 bytes
    // give 16,777,216, just enough to pass, while 4,095 blocks are refused.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

FreeSpaceSource freeSpaceSource = StatvfsFreeSpace;

}  // namespace

void SetFreeSpaceSource(FreeSpaceSource source) {
    freeSpaceSource = source ? std::move(source) : StatvfsFreeSpace;
}

std::optional<std::uint64_t> FreeDiskSpace(const std::string& path) {
    return freeSpaceSource(path);
}

bool CheckDiskFreeSpace(const std::string& path) {
    const auto freeBytes = FreeDiskSpace(path);
    if (freeBytes && *freeBytes > kLeastFreeBytes) return false;
    platform::Warn(
        freeBytes ? "空き容量が不足しています。" : "ドライブ情報が取得できませんでした。", {},
        platform::Raise::MainWindow);
    return true;
}

bool CheckDestinationFolder(const std::string& folder, const std::string& label) {
    const std::string path = platform::WithoutTrailingSeparator(folder);
    if (path == "/") return false;
    const platform::EntryKind kind = platform::KindOf(platform::CanonicalPath(path));
    if (!path.empty() && kind == platform::EntryKind::Folder) {
        // The name is tested as given, so a link whose own name starts with a dot is refused
        // whatever it points to.
        const bool hidden = platform::FileNameOf(path).starts_with('.');
        const int relation = GetPathRelation(path);
        const bool system = relation == kPathIsSystemFolder || relation == kPathInsideSystemFolder;
        if (!hidden && !system) return false;
        platform::Warn(label + "先のフォルダは扱えません。\n処理を中断します。", {},
                       platform::Raise::MainWindow);
        return true;
    }
    platform::Warn(label + "先のフォルダを発見できませんでした。\n処理を中断します。", {},
                   platform::Raise::MainWindow);
    return true;
}
