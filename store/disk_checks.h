// Checks made before documents are written: enough free space on the drive,
// and a destination folder that exists and may be used. Each shows its own
// message (the main window brought to the front first) and answers true when
// the work must stop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Free bytes available to the user on the file system holding `path`;
// nothing when it cannot be asked.
using FreeSpaceSource = std::function<std::optional<std::uint64_t>(const std::string& path)>;

// Replaces the free-space source (tests); an empty function restores statvfs.
void SetFreeSpaceSource(FreeSpaceSource source);

// The free bytes of the file system holding `path`, from the current
// source; nothing when it cannot be asked.
std::optional<std::uint64_t> FreeDiskSpace(const std::string& path);

// Documents need more than 16,777,215 free bytes. False when there are; else
// tells the user (or that the drive could not be asked) and answers true.
bool CheckDiskFreeSpace(const std::string& path);

// False when `folder` names an existing folder that is neither hidden nor a
// system folder ("/" is always accepted). Otherwise tells the user, with
// `label` naming the kind of destination, and answers true.
bool CheckDestinationFolder(const std::string& folder, const std::string& label);
