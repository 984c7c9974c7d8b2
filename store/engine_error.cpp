#include "store/engine_error.h"

#include <sqlcipher/sqlite3.h>

namespace {
constexpr const char* kEngineSource = "SQLCipher";
}

EngineError EngineErrorFromResult(int extendedCode, std::string description) {
    const bool duplicate =
        extendedCode == SQLITE_CONSTRAINT_UNIQUE || extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY;
    return EngineError{
        .Code = duplicate ? kEngineDuplicateKey : extendedCode,
        .Source = kEngineSource,
        .Description = std::move(description),
    };
}

EngineError NoCurrentRecordError() {
    return EngineError{
        .Code = kEngineNoCurrentRecord,
        .Source = kEngineSource,
        .Description = "No current record.",
    };
}

EngineError DatabaseLockedError() {
    return EngineErrorFromResult(SQLITE_BUSY, "database is locked");
}
