/*
 * Applies the caller's settings to the open source. Most functions first ask MaySet, which relies
 * on the shared current test state having been filled for this very source, then send through the
 * capability calls and reduce the outcome to 1 or 0. Numeric settings are read back to count as
 * made, while choices such as pixel type or filter rest on the source's answer alone. The feeder
 * functions report a state rather than the success of a request.
 */
#include "twainport/capability_setters.h"

#include "twainport/capability_calls.h"
#include "twainport/capability_probes.h"
#include "twainport/image_info.h"
#include "twainport/twain_test_state.h"
#include "twainport/units_negotiation.h"

namespace twainport {
namespace {

// Whether a setter may talk to the source: the state is the open source's
// and does not mark the setting unsupported.
bool MaySet(const TwainConnection& connection, std::uint32_t unsupportedBit = 0) {
    // The name is compared first, so flags recorded for a different source are not consulted. With
    // the default bit of 0 the second test holds for any flags.
    return TestStateIsTheOpenSources(connection) &&
           (CurrentTestState().flags4 & unsupportedBit) == 0;
}

int SetUnsigned(TwainConnection& connection, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    return SetCapability(connection, cap, itemType, item) ? 1 : 0;
}

int SetConfirmed(TwainConnection& connection, TW_UINT16 cap, double value) {
    return SetNumberConfirmed(connection, cap, value) ? 1 : 0;
}

// Sets the feeder to `on` and reads it back: true when the source took it
// and reads it so. `inForce` gets the state read, and keeps the one known
// before when nothing can be read.
bool SwitchFeeder(TwainConnection& connection, bool on, bool& inForce) {
    const bool set = SetCapability(connection, CAP_FEEDERENABLED, TWTY_BOOL, on ? 1 : 0);
    // Read even after a refused set, since the caller needs the state really in force; a source
    // that answers success but stays as it was is caught by the comparison below.
    const auto read = GetCurrentCapability(connection, CAP_FEEDERENABLED);
    if (read) inForce = *read != 0;
    return set && read && (*read != 0) == on;
}

}  // namespace

bool TestStateIsTheOpenSources(const TwainConnection& connection) {
    return connection.sourceOpen() && SourceNameOf(CurrentTestState()) == connection.sourceName();
}

int SetTwainDPI(TwainConnection& connection, int dpi) {
    if (!MaySet(connection)) return 0;
    double value = dpi;
    const std::optional<TW_UINT16> units = CurrentUnits(connection);
    if (units == TWUN_CENTIMETERS) {
        // 300 dpi becomes about 118.11 dots per centimetre. If the units cannot be read, neither
        // branch runs and the dpi value goes out unconverted.
        value = dpi / 2.54;
    } else if (units && *units != TWUN_INCHES) {
        SetUnits(connection, TWUN_INCHES);
    }
    // The vertical resolution is not sent once the horizontal one fails. A failure of the second
    // leaves the first in force, so a 0 does not mean that nothing changed.
    return SetNumberConfirmed(connection, ICAP_XRESOLUTION, value) &&
                   SetNumberConfirmed(connection, ICAP_YRESOLUTION, value)
               ? 1
               : 0;
}

int SetTwainBrightness(TwainConnection& connection, int brightness) {
    if (!MaySet(connection, kNoBrightness)) return 0;
    // A source that settles on a neighbouring value yields 0 while keeping it: 55 sent and 60 read
    // back is reported as not set.
    return SetConfirmed(connection, ICAP_BRIGHTNESS, brightness);
}

int SetTwainContrast(TwainConnection& connection, int contrast) {
    if (!MaySet(connection, kNoContrast)) return 0;
    return SetConfirmed(connection, ICAP_CONTRAST, contrast);
}

int SetTwainThreshold(TwainConnection& connection, int threshold) {
    if (!MaySet(connection, kNoThreshold)) return 0;
    // Sent first because the threshold applies to this kind of reduction. Its answer is ignored;
    // the threshold read back decides the result.
    SetCapability(connection, ICAP_BITDEPTHREDUCTION, TWTY_UINT16, TWBR_THRESHOLD);
    return SetConfirmed(connection, ICAP_THRESHOLD, threshold);
}

int SetTwainColorType(TwainConnection& connection, int colorType) {
    if (!MaySet(connection)) return 0;
    for (const ColorType& type : kColorTypes) {
        // Needs an exact match with one row: 8 selects TWPT_RGB at 24 bits, while 0 or a
        // combination such as 3 sends nothing and returns 0.
        if (type.mask != static_cast<std::uint32_t>(colorType)) continue;
        // The pixel type goes first because the bit depths on offer depend on it. The result is
        // the pixel type's alone, so a refused depth still returns 1.
        const int result = SetUnsigned(connection, ICAP_PIXELTYPE, TWTY_UINT16, type.pixelType);
        SetCapability(connection, ICAP_BITDEPTH, TWTY_UINT16, type.bitDepth);
        return result;
    }
    return 0;
}

int SetTwainADF(TwainConnection& connection, int on, int mode) {
    if (!MaySet(connection, kNoFeeder)) return 0;
    const auto before = GetCapability(connection, CAP_FEEDERENABLED);
    if (!before) return 0;
    // Starts from the state just read, so that the answer still has a basis if later readings
    // fail.
    bool inForce = *before != 0;
    if (on == 0) {
        SetCapability(connection, CAP_AUTOFEED, TWTY_BOOL, 0);
        SwitchFeeder(connection, false, inForce);
        // Switching off returns the state too, so 0 is the wanted outcome here and 1 means that
        // the feeder stayed on.
        return inForce ? 1 : 0;
    }
    if (!SwitchFeeder(connection, true, inForce) || mode != 0) return inForce ? 1 : 0;
    // A source may take the feeder once and drop it again; a second round
    // that reads it on turns on the automatic feed.
    if (SwitchFeeder(connection, true, inForce)) {
        SetCapability(connection, CAP_AUTOFEED, TWTY_BOOL, 1);
    }
    return inForce ? 1 : 0;
}

int SetFilter(TwainConnection& connection) {
    if (!MaySet(connection)) return 0;
    // Requests no filter, and takes the source's success as enough without reading it back.
    return SetUnsigned(connection, ICAP_FILTER, TWTY_UINT16, TWFT_NONE);
}

int SetLightSource(TwainConnection& connection) {
    if (!MaySet(connection)) return 0;
    return SetUnsigned(connection, ICAP_LIGHTSOURCE, TWTY_UINT16, TWLS_NONE);
}

int SetAutoBright(TwainConnection& connection) {
    if (!MaySet(connection, kNoAutoBrightness)) return 0;
    // Can just turn automatic brightness on; there is no counterpart here to turn it off.
    return SetUnsigned(connection, ICAP_AUTOBRIGHT, TWTY_BOOL, 1);
}

int SetBanColorType(TwainConnection& connection, int colorTypes) {
    // Kept on the connection without asking the source or the test state. A new mask replaces the
    // old one: 1 followed by 8 leaves 8.
    connection.refusedTypes = static_cast<std::uint32_t>(colorTypes);
    return colorTypes;
}

int GetOnPaperTwainADF(TwainConnection& connection) {
    // Skips the test state check of the setters and asks the source directly. The feeder is
    // enabled before the paper sensor is read, and it stays enabled afterwards, so asking about
    // paper changes the source's settings.
    if (!GetCapability(connection, CAP_FEEDERENABLED) ||
        !SetCapability(connection, CAP_FEEDERENABLED, TWTY_BOOL, 1)) {
        return 0;
    }
    const auto loaded = GetCapability(connection, CAP_FEEDERLOADED);
    if (!loaded) return -1;
    return *loaded != 0 ? 1 : 0;
}

}  // namespace twainport
