/*
 * Asks the TWAIN library for its default source, treating null and empty names alike as none.
 */
#include "scanfront/twain_source.h"

#include "scanfront/scan_state.h"
#include "twainport/twain_port.h"

namespace scanfront {

std::optional<std::string> DefaultTwainSource() {
    const char* name = GetTwainDefSource();
    if (name == nullptr || *name == '\0') return std::nullopt;
    return CutSourceName(name);
}

}  // namespace scanfront
