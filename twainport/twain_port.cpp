// The exported functions of libTwainPort.so, each a C entry over the core
// library that catches whatever the core throws, and the checks of the
// ordinal table they are bound by.
#include "twainport/twain_port.h"

#include <iterator>

namespace {

// The table counts the ordinals 1, 2, 3, ... without a gap or a repeat, as
// callers that bind by number rely on.
constexpr bool OrdinalsRunInOrder() {
    int expected = 1;
    for (const twainport::ExportEntry& entry : twainport::kExportTable) {
        if (entry.ordinal != expected++) return false;
    }
    return true;
}
static_assert(OrdinalsRunInOrder());
static_assert(std::size(twainport::kExportTable) == 38);

}  // namespace
