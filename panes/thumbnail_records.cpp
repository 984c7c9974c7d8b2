/*
 * Warns only when FailureText yields a text, yet returns true for every non-zero code.
 */
#include "panes/thumbnail_records.h"

#include "platform/prompter.h"

bool ThumbnailRecords::ShowFailure(std::int32_t code) const {
    if (code == 0) return false;
    if (std::optional<std::string> text = FailureText(code)) platform::Warn(*text);
    return true;
}
