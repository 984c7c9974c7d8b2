// Feeds any text to the comma-list splitter, with the row count, row width,
// character limit and blank rule taken from the first bytes: the items kept
// obey every limit, the count is the items kept, and a finished list written
// again with each item quoted splits into the same items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "store/text_helpers.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

struct Limits {
    int rowCount = 0;
    int rowWidth = 0;
    int charLimit = 0;
    unsigned flags = 0;
};

void CheckItems(const std::vector<std::string>& items, int count, const Limits& limits) {
    fuzzing::Require(static_cast<int>(items.size()) == count && count <= limits.rowCount);
    for (const std::string& item : items) {
        fuzzing::Require(!item.empty() && item.find('"') == std::string::npos);
        if (limits.rowWidth > 0)
            fuzzing::Require(item.size() < static_cast<std::size_t>(limits.rowWidth));
        if (limits.charLimit > 0)
            fuzzing::Require(platform::CharCount(item) <=
                             static_cast<std::size_t>(limits.charLimit));
        if (limits.flags & kCsvRefuseBlanks)
            fuzzing::Require(item.find_first_of(" \t") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const Limits limits{data[0] % 16, data[1] % 64, data[2] % 32, data[3] & kCsvRefuseBlanks};
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    std::vector<std::string> items;
    int count = -1;
    const int result = SplitCsvLine(text, count, &items, limits.rowCount, limits.rowWidth,
                                    limits.charLimit, limits.flags);
    CheckItems(items, count, limits);
    int countOnly = -1;
    fuzzing::Require(SplitCsvLine(text, countOnly, nullptr, limits.rowCount, limits.rowWidth,
                                  limits.charLimit, limits.flags) == result &&
                     countOnly == count);
    if (result != kCsvDone) return 0;
    std::string quoted;
    for (const std::string& item : items)
        quoted += "\"" + item + "\",";
    std::vector<std::string> again;
    fuzzing::Require(SplitCsvLine(quoted, count, &again, limits.rowCount, limits.rowWidth,
                                  limits.charLimit, limits.flags) == kCsvDone &&
                     again == items);
    return 0;
}
