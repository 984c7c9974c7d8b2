/*
 * Builds error records from the engine's result codes and reads them back, either as a busy test
 * or as text for the user. Duplicate keys are translated when the record is built, so the readers
 * must know both the two special numbers and the engine's own codes.
 */
#include "store/engine_error.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace {
constexpr const char* kEngineSource = "SQLCipher";
}

EngineError EngineErrorFromResult(int extendedCode, std::string description) {
    // Other constraint failures, such as NOT NULL, keep their extended code and are not reported
    // as duplicates.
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

bool IsBusyError(const EngineError& error) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // which is SQLITE_BUSY.
    const int primary = error.Code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string EngineCauseText(std::int32_t code) {
    // The special numbers must be compared whole before the mask: 3022 & 0xff is 206, which would
    // end in the default text.
    if (code == kEngineDuplicateKey) return "同じ名前のデータがすでに登録されています。";
    if (code == kEngineNoCurrentRecord) return "該当するデータがありません。";
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "ほかのプログラムがこのデータベースを使用しています。";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "データベースファイルが壊れています。";
        case SQLITE_FULL:
            return "ディスクの空き容量が足りません。";
        case SQLITE_IOERR:
            return "ファイルの読み書きに失敗しました。";
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return "ファイルに書き込む権限がありません。";
        case SQLITE_CANTOPEN:
            return "データベースファイルを開けません。";
        case SQLITE_NOMEM:
            return "メモリが足りません。";
        default:
            return "データベースの処理に失敗しました (エラー コード " + std::to_string(code) +
                   ")。";
    }
}
