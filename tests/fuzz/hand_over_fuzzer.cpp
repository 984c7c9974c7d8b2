// Feeds any bytes to the hand-over decoder, as the running instance receives
// them from its socket: a request it reads is exactly what the encoder makes
// of it, the bytes cut short ask for more, and the request's form check runs
// over what came.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/hand_over.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view received(reinterpret_cast<const char*>(data), size);
    HandOverRequest request;
    if (DecodeHandOver(received, request) != DecodeResult::Done) return 0;
    fuzzing::Require(EncodeHandOver(request) == received);
    HandOverRequest partial;
    for (const std::size_t cut : {std::size_t{0}, size / 2, size - 1})
        fuzzing::Require(DecodeHandOver(received.substr(0, cut), partial) ==
                         DecodeResult::NeedMore);
    (void)IsWellFormedRequest(request);
    return 0;
}
