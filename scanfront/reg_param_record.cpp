/*
 * Converts a record between its struct form and a fixed byte array, field by field at set offsets.
 * Encode and Decode share those offsets and the Put and Get helpers, so the stored form depends
 * neither on the machine's byte order nor on struct padding. Bytes that belong to no field are
 * written as zero and ignored on reading.
 */
#include "scanfront/reg_param_record.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace scanfront {
namespace {

// The name takes bytes 0 to 45, the 16-bit fields 46 to 51 and the single bytes 52 to 54; byte 55
// and bytes 80 to 91 belong to no field. Moving an offset makes existing files decode wrongly.
constexpr size_t kDensityOffset = 46;
constexpr size_t kContrastOffset = 48;
constexpr size_t kResolutionOffset = 50;
constexpr size_t kFeederOffset = 52;
constexpr size_t kMethodOffset = 53;
constexpr size_t kAreaSavedOffset = 54;
constexpr size_t kAreaOffset = 56;
constexpr size_t kSlotOffset = 72;
constexpr size_t kPresetOffset = 76;

// The argument's type decides how many bytes are written. A 16-bit 400 is 0x0190 and is stored as
// 0x90, 0x01; the unsigned copy makes a negative value shift as plain bits.
template <typename Value>
void Put(RegParamBytes& bytes, size_t offset, Value value) {
    using Unsigned = std::make_unsigned_t<Value>;
    const auto bits = static_cast<Unsigned>(value);
    for (size_t i = 0; i < sizeof(Value); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The caller names the type, which must have the width that Put stored: 0x90, 0x01 read as 16 bits
// gives 400 again.
template <typename Value>
Value Get(const RegParamBytes& bytes, size_t offset) {
    using Unsigned = std::make_unsigned_t<Value>;
    Unsigned bits = 0;
    for (size_t i = 0; i < sizeof(Value); ++i)
        bits = static_cast<Unsigned>(bits | static_cast<Unsigned>(bytes[offset + i]) << (8 * i));
    return static_cast<Value>(bits);
}

std::string NameOf(const RegParamBytes& bytes) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const std::string_view field(begin, kRegParamNameBytes);
    // Without a terminator find returns npos, and the minimum turns that into the full 45 bytes.
    const std::string_view raw = field.substr(0, std::min(field.find('\0'), field.size()));
    if (platform::IsValidUtf8(raw)) return std::string(raw);
    return platform::Cp932ToUtf8Lossy(raw);
}

}  // namespace

std::string_view CutRegParamName(std::string_view name) {
    return platform::CutToBytes(name, kRegParamNameBytes);
}

RegParamBytes RegParamRecord::Encode() const {
    // The zero fill also supplies the name's terminator, since at most 45 of its 46 bytes are
    // copied.
    RegParamBytes bytes{};
    const std::string_view cut = CutRegParamName(name);
    std::memcpy(bytes.data(), cut.data(), cut.size());
    Put(bytes, kDensityOffset, density);
    Put(bytes, kContrastOffset, contrast);
    Put(bytes, kResolutionOffset, resolution);
    bytes[kFeederOffset] = feeder;
    bytes[kMethodOffset] = method;
    bytes[kAreaSavedOffset] = areaSaved;
    // The explicit type pins each edge at four bytes, matching the steps of 4 between the offsets.
    Put(bytes, kAreaOffset, std::int32_t{area.left});
    Put(bytes, kAreaOffset + 4, std::int32_t{area.top});
    Put(bytes, kAreaOffset + 8, std::int32_t{area.right});
    Put(bytes, kAreaOffset + 12, std::int32_t{area.bottom});
    Put(bytes, kSlotOffset, slot);
    Put(bytes, kPresetOffset, presetIndex);
    return bytes;
}

void RegParamRecord::SetSlot(RegParamBytes& bytes, std::int32_t slot) {
    Put(bytes, kSlotOffset, slot);
}

RegParamRecord RegParamRecord::Decode(const RegParamBytes& bytes) {
    RegParamRecord record;
    record.name = NameOf(bytes);
    record.density = Get<std::int16_t>(bytes, kDensityOffset);
    record.contrast = Get<std::int16_t>(bytes, kContrastOffset);
    record.resolution = Get<std::int16_t>(bytes, kResolutionOffset);
    record.feeder = bytes[kFeederOffset];
    record.method = bytes[kMethodOffset];
    record.areaSaved = bytes[kAreaSavedOffset];
    record.area.left = Get<std::int32_t>(bytes, kAreaOffset);
    record.area.top = Get<std::int32_t>(bytes, kAreaOffset + 4);
    record.area.right = Get<std::int32_t>(bytes, kAreaOffset + 8);
    record.area.bottom = Get<std::int32_t>(bytes, kAreaOffset + 12);
    record.slot = Get<std::int32_t>(bytes, kSlotOffset);
    record.presetIndex = Get<std::int32_t>(bytes, kPresetOffset);
    return record;
}

}  // namespace scanfront
