#include "store/database_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <set>

#include "platform/paths.h"

namespace {

// The engine's lock bytes: the pending byte, the reserved byte and the range
// of shared locks, 512 bytes from the 1 GiB offset.
constexpr off_t kLockBytesStart = 0x40000000;
constexpr off_t kLockBytesLength = 512;

std::multiset<std::string>& OpenDatabases() {
    static std::multiset<std::string> paths;
    return paths;
}

std::map<std::string, std::size_t>& OpenCounts() {
    static std::map<std::string, std::size_t> counts;
    return counts;
}

// True when another process holds any of the engine's locks on the file.
// Only asked for files no connection of this process holds: closing the
// probe's descriptor would release this process's own locks on the file.
bool IsLockedByAnotherProcess(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kLockBytesStart;
    probe.l_len = kLockBytesLength;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace

std::string RegisterOpenDatabase(const std::string& path) {
    const std::string entry = *OpenDatabases().insert(platform::CanonicalPath(path));
    ++OpenCounts()[entry];
    return entry;
}

std::size_t TimesDatabaseOpened(const std::string& path) {
    const auto count = OpenCounts().find(platform::CanonicalPath(path));
    return count == OpenCounts().end() ? 0 : count->second;
}

void UnregisterOpenDatabase(const std::string& entryPath) {
    auto& paths = OpenDatabases();
    const auto entry = paths.find(entryPath);
    if (entry != paths.end()) paths.erase(entry);
}

bool IsDatabaseOpenInProcess(const std::string& path) {
    return OpenDatabases().contains(platform::CanonicalPath(path));
}

bool IsDatabaseInUse(const std::string& path) {
    return IsDatabaseOpenInProcess(path) || IsLockedByAnotherProcess(path);
}
