// Feeds any text to the command-line splitter: a line it reads is valid
// UTF-8, its items hold no double quote, and the items written again, each
// in double quotes, split into the same items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "store/text_helpers.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items;
    const int result = SplitCommandLine(text, &items);
    fuzzing::Require(SplitCommandLine(text, nullptr) == result);
    if (result != kCommandLineDone) return 0;
    fuzzing::Require(platform::IsValidUtf8(text));
    std::string quoted;
    for (const std::string& item : items) {
        fuzzing::Require(item.find('"') == std::string::npos);
        quoted += "\"" + item + "\" ";
    }
    std::vector<std::string> again;
    fuzzing::Require(SplitCommandLine(quoted, &again) == kCommandLineDone && again == items);
    return 0;
}
