// "RegParam.prm" opened for the saved-conditions page: its records by slot
// (the record's index in the file), the first free slot, writes that flush,
// and deletion by marking. The page owns one while it is open; the file is
// closed when the object goes.
#pragma once

#include <string>
#include <vector>

#include "scanfront/reg_param_record.h"

namespace scanfront {

// What every operation answers while the file is not open.
inline constexpr int kRegParamNotOpen = -100;

class RegParamFile {
public:
    RegParamFile() = default;
    ~RegParamFile();
    RegParamFile(const RegParamFile&) = delete;
    RegParamFile& operator=(const RegParamFile&) = delete;

    // Opens `path` for reading and writing, creating it when missing; false
    // when that fails (the object then stays closed). A file whose length is
    // no whole number of records (a torn write) is first copied aside to
    // `path` + ".damaged", then only its partial last record is dropped; when
    // the copy fails the file is left as it is and not opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The index of the first record that is deleted, or the record count
    // when none is.
    int FirstFreeSlot() const;
    // Record `slot` into `record`: its slot field, or -1 when there is no
    // such record.
    int ReadSlot(int slot, RegParamRecord& record) const;
    // Writes `record` as record `slot` (appended when `slot` is below 0 or
    // past the last record) with its slot field set, and flushes it to
    // disk; the slot written, or -1 when the write failed.
    int WriteSlot(int slot, const RegParamRecord& record);
    // Marks record `slot` deleted; 0, or -1 when there is no such record or
    // the write failed.
    int DeleteSlot(int slot);

    struct Entry {
        int slot;  // the index in the file
        RegParamRecord record;
    };
    // The records not marked deleted (slot field 0 or more), in file order.
    std::vector<Entry> LiveRecords() const;

private:
    int RecordCount() const;

    int fd_ = -1;
};

}  // namespace scanfront
