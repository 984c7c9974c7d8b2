/*
 * Joins the capability reads to the functions that judge them: each probe fetches what it needs
 * from the open source and passes it on, a read without an answer going through as an empty
 * optional.
 */
#include "twainport/source_probes.h"

#include "twainport/capability_calls.h"
#include "twainport/capability_probes.h"

namespace twainport {

std::uint32_t ProbeResolutions(TwainConnection& connection, TwainTestState& state) {
    // Read first because its container type decides whether the horizontal values are requested at
    // all.
    const std::optional<ContainerValues> y = GetContainer(connection, ICAP_YRESOLUTION);
    // The horizontal resolutions narrow a range only.
    const std::optional<ContainerValues> x =
        y && y->conType == TWON_RANGE ? GetContainer(connection, ICAP_XRESOLUTION) : std::nullopt;
    return ResolutionSupport(y, x, state);
}

std::uint32_t ProbePixelTypes(TwainConnection& connection) {
    return UnsupportedPixelTypes(GetContainer(connection, ICAP_PIXELTYPE));
}

std::uint32_t ProbeAdjustment(TwainConnection& connection, TW_UINT16 cap, TwainRange& range,
                              std::uint32_t unsupportedBit) {
    return AdjustmentSupport(GetContainer(connection, cap), range, unsupportedBit);
}

}  // namespace twainport
