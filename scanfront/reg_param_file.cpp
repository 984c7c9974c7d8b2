/*
 * Stores and fetches fixed-length records by index, using positioned reads and writes, so no call
 * depends on a file offset left by another. Open comes first: it trims the length to whole
 * records, and the index arithmetic relies on that. A read that comes back short tells the scans
 * that the file has ended. A deleted record keeps its place, so the indexes of the others do not
 * shift.
 */
#include "scanfront/reg_param_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace scanfront {
namespace {

constexpr off_t kRecordBytes = static_cast<off_t>(kRegParamRecordBytes);

off_t LengthOf(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 ? status.st_size : -1;
}

bool ReadRecordAt(int fd, int index, RegParamBytes& bytes) {
    const ssize_t got = pread(fd, bytes.data(), bytes.size(), index * kRecordBytes);
    return got == static_cast<ssize_t>(bytes.size());
}

bool WriteRecordAt(int fd, int index, const RegParamBytes& bytes) {
    const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), index * kRecordBytes);
    return put == static_cast<ssize_t>(bytes.size()) && fdatasync(fd) == 0;
}

// Drops the partial last record of a torn file after copying the file
// aside; false when either step fails.
bool KeepWholeRecords(int fd, const std::string& path, off_t length) {
    // With 92-byte records a length of 200 leaves 16 bytes over, so the file is cut to 184 and two
    // records stay. The copy has to precede the cut, which destroys those bytes.
    if (length % kRecordBytes == 0) return true;
    if (!platform::CopyFileAtomically(path, path + ".damaged")) return false;
    return ftruncate(fd, length - length % kRecordBytes) == 0 && fdatasync(fd) == 0;
}

}  // namespace

RegParamFile::~RegParamFile() {
    Close();
}

bool RegParamFile::Open(const std::string& path) {
    // Releases the descriptor of an earlier Open, which would leak once fd_ is overwritten.
    Close();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, platform::NewFileMode(0666));
    if (fd < 0) return false;
    const off_t length = LengthOf(fd);
    if (length < 0 || !KeepWholeRecords(fd, path, length)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void RegParamFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int RegParamFile::RecordCount() const {
    return static_cast<int>(LengthOf(fd_) / kRecordBytes);
}

int RegParamFile::FirstFreeSlot() const {
    if (!IsOpen()) return kRegParamNotOpen;
    RegParamBytes bytes{};
    int index = 0;
    // Reading past the last record fails, which ends the loop with index equal to the record
    // count.
    while (ReadRecordAt(fd_, index, bytes) && RegParamRecord::Decode(bytes).slot != kDeletedSlot)
        ++index;
    return index;
}

int RegParamFile::ReadSlot(int slot, RegParamRecord& record) const {
    if (!IsOpen()) return kRegParamNotOpen;
    RegParamBytes bytes{};
    if (slot < 0 || !ReadRecordAt(fd_, slot, bytes)) return -1;
    record = RegParamRecord::Decode(bytes);
    return record.slot;
}

int RegParamFile::WriteSlot(int slot, const RegParamRecord& record) {
    if (!IsOpen()) return kRegParamNotOpen;
    const int count = RecordCount();
    RegParamRecord placed = record;
    // With three records, slot 7 or -1 becomes 3, so an append leaves no hole and the stored slot
    // field matches the record's position.
    placed.slot = slot < 0 || slot >= count ? count : slot;
    return WriteRecordAt(fd_, placed.slot, placed.Encode()) ? placed.slot : -1;
}

int RegParamFile::DeleteSlot(int slot) {
    if (!IsOpen()) return kRegParamNotOpen;
    RegParamBytes bytes{};
    if (slot < 0 || !ReadRecordAt(fd_, slot, bytes)) return -1;
    // Patching the stored bytes keeps the reserved ones, which a decode and encode would zero.
    RegParamRecord::SetSlot(bytes, kDeletedSlot);
    return WriteRecordAt(fd_, slot, bytes) ? 0 : -1;
}

std::vector<RegParamFile::Entry> RegParamFile::LiveRecords() const {
    std::vector<Entry> entries;
    if (!IsOpen()) return entries;
    RegParamBytes bytes{};
    for (int index = 0; ReadRecordAt(fd_, index, bytes); ++index) {
        RegParamRecord record = RegParamRecord::Decode(bytes);
        if (record.slot >= 0) entries.push_back({index, std::move(record)});
    }
    return entries;
}

}  // namespace scanfront
