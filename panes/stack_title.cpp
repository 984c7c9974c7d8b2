/*
 * Tries numbered candidates until `taken` refuses one, so the loop ends only if some candidate is
 * free.
 */
#include "panes/stack_title.h"

#include "platform/utf8.h"
#include "store/records.h"

std::string FreeStackTitle(const std::string& title,
                           const std::function<bool(const std::string&)>& taken) {
    if (!taken(title)) return title;
    for (int n = 2;; ++n) {
        const std::string suffix = "(" + std::to_string(n) + ")";
        // "(10)" takes 4 bytes, leaving the base kTitleMaxBytes - 4.
        const std::string candidate =
            std::string(platform::CutToBytes(title, kTitleMaxBytes - suffix.size())) + suffix;
        if (!taken(candidate)) return candidate;
    }
}
