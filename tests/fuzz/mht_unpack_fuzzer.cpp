// Feeds any bytes to the reader of MIME files' text parts and checks that no
// part grows beyond what its lines can give (a line end becomes CR LF, a
// charset comment heads it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/mime_unpacker.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = UnpackMimeText({reinterpret_cast<const char*>(data), size});
    if (!parts) return 0;
    for (const std::string& part : *parts)
        fuzzing::Require(part.size() <= 2 * size + 64);
    return 0;
}
