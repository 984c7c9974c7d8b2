/*
 * Tells what kind of drive holds a path by finding its mount through QStorageInfo and judging the
 * file-system type, the device name and the kernel's removable flag. DriveOf asks the replaceable
 * source first and falls back to the system when none is set. That source is state shared by the
 * whole process.
 */
#include "platform/drive_kind.h"

#include <QStorageInfo>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

DriveSource& Source() {
    static DriveSource source;
    return source;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (value == name) return true;
    }
    return false;
}

bool ReadsOne(const fs::path& flag) {
    std::ifstream file(flag);
    char value = '0';
    return file.get(value) && value == '1';
}

DriveInfo SystemDriveOf(std::string_view path) {
    // A path that does not exist ends here with the default answer, kind NoRootDir and an empty
    // root.
    if (KindOf(path) == EntryKind::Missing) return {};
    const QStorageInfo storage(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!storage.isValid()) return {};
    const std::string type = storage.fileSystemType().toStdString();
    const std::string device = storage.device().toStdString();
    DriveInfo info;
    info.root = WithTrailingSeparator(storage.rootPath().toStdString());
    info.kind = ClassifyMount(type, device, IsRemovableDevice(device));
    info.floppy = info.kind == DriveKind::Removable && IsFloppyDevice(device);
    return info;
}

}  // namespace

DriveInfo DriveOf(std::string_view path) {
    if (Source()) return Source()(std::string(path));
    return SystemDriveOf(path);
}

void SetDriveSource(DriveSource source) {
    Source() = std::move(source);
}

DriveKind ClassifyMount(std::string_view fileSystemType, std::string_view device,
                        bool removableDisk) {
    if (fileSystemType.empty()) return DriveKind::Unknown;
    // The first match wins, so a disc in a removable drive counts as CdRom and not as Removable.
    if (IsOneOf(fileSystemType, {"iso9660", "udf"}) || device.starts_with("/dev/sr")) {
        return DriveKind::CdRom;
    }
    if (IsOneOf(fileSystemType,
                {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs", "ceph", "glusterfs",
                 "davfs", "fuse.sshfs", "fuse.davfs", "fuse.gvfsd-fuse"})) {
        return DriveKind::Remote;
    }
    if (IsOneOf(fileSystemType, {"tmpfs", "ramfs"})) return DriveKind::RamDisk;
    if (IsFloppyDevice(device) || (device.starts_with("/dev/") && removableDisk)) {
        return DriveKind::Removable;
    }
    return DriveKind::Fixed;
}

bool IsRemovableDevice(std::string_view device, std::string_view sysBlock) {
    if (!device.starts_with("/dev/")) return false;
    std::error_code error;
    // Links are resolved first, since the kernel lists disks under their real names; a device that
    // cannot be resolved keeps the name it was given.
    const fs::path resolved = fs::canonical(fs::path(std::string(device)), error);
    const std::string name = (error ? fs::path(std::string(device)) : resolved).filename().string();
    const fs::path disks{std::string(sysBlock)};
    if (fs::exists(disks / name / "removable", error)) return ReadsOne(disks / name / "removable");
    // A partition is listed inside the folder of its disk.
    const auto listed = ListFolder(sysBlock);
    if (!listed) return false;
    for (const FolderEntry& disk : *listed) {
        // For /dev/sdb1 there is no folder sdb1 at the top, but sdb/sdb1 exists, so the flag is
        // read from sdb/removable.
        if (fs::exists(disks / disk.name / name, error)) {
            return ReadsOne(disks / disk.name / "removable");
        }
    }
    return false;
}

bool IsFloppyDevice(std::string_view device) {
    constexpr std::string_view kFloppy = "/dev/fd";
    // Digits must follow and nothing else: /dev/fd0 passes, /dev/fd and /dev/fd0p1 do not.
    return device.size() > kFloppy.size() && device.starts_with(kFloppy) &&
           device.find_first_not_of("0123456789", kFloppy.size()) == std::string_view::npos;
}

}  // namespace platform
