// Feeds any bytes to the clipboard block decoder, as another program may have
// put them on the clipboard: it reads no more records than the block holds
// whole, each reference it reads is valid UTF-8 fitting its fields, and the
// encoder writes them back into a block that decodes to the same references.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/core/clipboard_block.h"
#include "platform/utf8.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace clipboard_block;
    const std::vector<DocumentReference> references = Decode(std::span(data, size));
    if (size < kCountSize) {
        fuzzing::Require(references.empty());
        return 0;
    }
    fuzzing::Require(references.size() <= (size - kCountSize) / kRecordSize);
    for (const DocumentReference& reference : references)
        fuzzing::Require(platform::IsValidUtf8(reference.folder) &&
                         platform::IsValidUtf8(reference.title) &&
                         platform::IsValidUtf8(reference.extension));
    std::vector<std::size_t> leftOut;
    const std::vector<std::uint8_t> block = Encode(references, references.size(), leftOut);
    fuzzing::Require(leftOut.empty());
    fuzzing::Require(Decode(block) == references);
    return 0;
}
