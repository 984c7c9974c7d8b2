// One saved scan condition of "RegParam.prm": a fixed 92-byte little-endian
// record, written and read field by field. Names are UTF-8 of at most 45
// bytes; a name that is not valid UTF-8 (a file made on Windows) is read as
// CP932.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scanfront/scanner_settings.h"

namespace scanfront {

inline constexpr size_t kRegParamRecordBytes = 92;
// The name field holds its terminator.
inline constexpr size_t kRegParamNameField = 46;
inline constexpr size_t kRegParamNameBytes = kRegParamNameField - 1;
// The slot of a deleted record.
inline constexpr std::int32_t kDeletedSlot = -1;

using RegParamBytes = std::array<std::uint8_t, kRegParamRecordBytes>;

struct RegParamRecord {
    std::string name;
    std::int16_t density = 0;
    std::int16_t contrast = 0;
    std::int16_t resolution = 0;
    std::uint8_t feeder = 0;     // 0 off, 1 on
    std::uint8_t method = 0;     // 0 normal, 1 interval
    std::uint8_t areaSaved = 0;  // any non-zero: the area was saved
    PreviewRect area;            // preview pixels
    std::int32_t slot = 0;       // the record's own index, kDeletedSlot when deleted
    std::int32_t presetIndex = 0;

    // The bytes of the record; the name cut to kRegParamNameBytes on a
    // character boundary, the reserved bytes zero.
    RegParamBytes Encode() const;
    // The record of those bytes; the name ends at its terminator or after
    // kRegParamNameBytes bytes.
    static RegParamRecord Decode(const RegParamBytes& bytes);
    // Sets only the slot field of stored bytes.
    static void SetSlot(RegParamBytes& bytes, std::int32_t slot);
};

// `name` cut to the bytes the name field holds, on a character boundary.
std::string_view CutRegParamName(std::string_view name);

}  // namespace scanfront
