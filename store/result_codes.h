// Result codes of the folder store. 0 is success; a positive code is a failure
// that stores a message in the database's last-error record; a negative code
// is a result that stores none.
#pragma once

#include <cstdint>

namespace fdb {

inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kBadArgument = 10;  // or the named row does not exist
inline constexpr std::int32_t kWrongState = 20;   // e.g. an enumeration is open
inline constexpr std::int32_t kAlreadyOpen = 30;
inline constexpr std::int32_t kNotOpen = 40;
inline constexpr std::int32_t kReadOnly = 50;
inline constexpr std::int32_t kDamaged = 60;  // or a failed file operation
inline constexpr std::int32_t kOutOfMemory = 100;
inline constexpr std::int32_t kEngineError = 120;
inline constexpr std::int32_t kTemplateCopyFailed = 140;
inline constexpr std::int32_t kDuplicateItem = -20;
inline constexpr std::int32_t kWrongVersion = -30;

}  // namespace fdb
