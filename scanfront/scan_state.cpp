/*
 * Builds the shared scan record on the first call and turns a null source name into an empty one
 * before cutting.
 */
#include "scanfront/scan_state.h"

#include "platform/utf8.h"

namespace scanfront {

ScanState& CurrentScanState() {
    static ScanState state;
    return state;
}

std::string CutSourceName(std::string_view name) {
    return std::string(platform::CutToBytes(name, kSourceNameBytes));
}

std::string CutSourceName(const char* name) {
    return name == nullptr ? std::string() : CutSourceName(std::string_view(name));
}

}  // namespace scanfront
