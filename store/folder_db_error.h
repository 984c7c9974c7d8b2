// The last-error record of one folder database: the latest failure, not the
// latest call (a success leaves it as it was).
#pragma once

#include <cstdint>
#include <string>

struct FolderDbError {
    std::int32_t Code = 0;
    std::string Message;  // ends in a colon and the failing operation's name
    // The database engine's error (code 120 only).
    std::int32_t EngineErrorCode = 0;
    std::string Source;
    std::string Description;
    std::string HelpFile;
    std::int32_t HelpContext = 0;
    // The system error number of a failed template copy (code 140 only).
    std::uint32_t SystemError = 0;
};
