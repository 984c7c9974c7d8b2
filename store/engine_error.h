// What the database engine reported about a failed statement, in the form the
// folder store's last-error record carries. The two engine numbers that
// callers test for keep the numbers the stored databases' original engine
// used: 3022 for a duplicate key, 3021 for a move to a record that does not
// exist; every other failure carries the engine's own extended result code.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::int32_t kEngineDuplicateKey = 3022;
inline constexpr std::int32_t kEngineNoCurrentRecord = 3021;

struct EngineError {
    std::int32_t Code = 0;
    std::string Source;
    std::string Description;
    std::string HelpFile;
    std::int32_t HelpContext = 0;
};

// The error for an extended result code of the engine and its message.
EngineError EngineErrorFromResult(int extendedCode, std::string description);

// The error of a move to the first row of an empty snapshot.
EngineError NoCurrentRecordError();

// The error of a database file that another connection holds.
EngineError DatabaseLockedError();

// True for the error of a database file that another connection holds, of
// this process or another.
bool IsBusyError(const EngineError& error);

// What went wrong, in the user's words, for an engine error code of this
// record: the engine's own descriptions are English and name its internals.
std::string EngineCauseText(std::int32_t code);
