// What kind of drive holds a path. A "drive" is the mount that holds the
// path: its root is the mount point, its kind comes from the file-system
// type, the device, and the kernel's removable flag of the disk behind the
// device. Tests replace the system's answer with their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class DriveKind {
    Unknown,    // mounted, but of no kind that can be told
    NoRootDir,  // no mount holds the path (it does not exist)
    Removable,
    Fixed,
    Remote,  // a network file system
    CdRom,
    RamDisk,
};

struct DriveInfo {
    DriveKind kind = DriveKind::NoRootDir;
    std::string root;     // the mount point, ending in "/"; empty for NoRootDir
    bool floppy = false;  // a floppy disk drive (removable)
};

// The drive that holds `path`.
DriveInfo DriveOf(std::string_view path);

// Replaces the system's answer (tests); an empty function restores it.
using DriveSource = std::function<DriveInfo(const std::string& path)>;
void SetDriveSource(DriveSource source);

// The kind of a mount with the file-system type and device, the device's
// disk being removable or not.
DriveKind ClassifyMount(std::string_view fileSystemType, std::string_view device,
                        bool removableDisk);

// True when the kernel marks the disk of the block device (the device itself
// or the disk holding the partition) removable, as `sysBlock` (normally
// "/sys/block") lists the disks.
bool IsRemovableDevice(std::string_view device, std::string_view sysBlock = "/sys/block");

// True for a floppy disk drive's device ("/dev/fd0").
bool IsFloppyDevice(std::string_view device);

}  // namespace platform
