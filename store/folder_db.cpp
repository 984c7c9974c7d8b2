#include "store/folder_db.h"

#include "store/result_codes.h"

std::int32_t CFolderDB::CheckTitle(std::string_view title, TitleKind kind,
                                   std::string_view operation) {
    if (IsValidTitle(title)) return fdb::kOk;
    return Fail(fdb::kBadArgument, TitleRuleMessage(title, kind, operation));
}

std::int32_t CFolderDB::Fail(std::int32_t code, std::string message) {
    lastError_ = FolderDbError{};
    lastError_.Code = code;
    lastError_.Message = std::move(message);
    return code;
}
