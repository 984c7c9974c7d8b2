/*
 * Translates between TWAIN capabilities and image layouts on one side and the SANE device's
 * settings on the other. Get and GetLayout read the settings and pack them into TWAIN's
 * containers; Set and SetLayout unpack what the application sends and apply it. Lengths are kept
 * in millimetres and resolutions in dots per inch, and are converted only at this boundary, by the
 * unit the application last chose. Changing that unit therefore changes the numbers reported, not
 * the scan. Transfer count, indicators and unit are kept here and never reach the device.
 */
#include "twaindsm/negotiation.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>

#include "twainport/capability_containers.h"

namespace twaindsm {
namespace {

using twainport::EnumerationBlock;
using twainport::FromFix32;
using twainport::FromItem;
using twainport::OneValueBlock;
using twainport::RangeBlock;
using twainport::ReadOneValue;
using twainport::ToFix32;
using twainport::ToItem;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kCentimetresPerInch = 2.54;
// The units offered by Get and accepted by Set. The first one is reported as the default.
constexpr TW_UINT16 kUnits[] = {TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS};

Answer Refuse(TW_UINT16 condition) {
    return {TWRC_FAILURE, condition};
}

// The SANE option behind a capability the backend may lack.
const char* OptionOf(TW_UINT16 cap) {
    switch (cap) {
        case ICAP_BRIGHTNESS:
            return SANE_NAME_BRIGHTNESS;
        case ICAP_CONTRAST:
            return SANE_NAME_CONTRAST;
        case ICAP_THRESHOLD:
            return SANE_NAME_THRESHOLD;
        default:
            return nullptr;
    }
}

// An item that is not in the list gives 0, so the index still points at an entry of any list that
// is not empty. If grey is not offered, for example, the first pixel type is named as the default.
TW_UINT32 IndexOf(const std::vector<TW_UINT32>& items, TW_UINT32 item) {
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? 0 : static_cast<TW_UINT32>(found - items.begin());
}

}  // namespace

Answer Negotiation::Container(TW_CAPABILITY& capability, void* block, TW_UINT16 conType) const {
    // A null block means the container could not be allocated; the capability is then left
    // untouched.
    if (block == nullptr) return Refuse(TWCC_LOWMEMORY);
    capability.ConType = conType;
    capability.hContainer = block;
    return {};
}

Answer Negotiation::Get(TW_UINT16 msg, TW_CAPABILITY& capability) const {
    const auto one = [&](TW_UINT16 type, double value) {
        return Container(capability, OneValueBlock(type, ToItem(type, value)), TWON_ONEVALUE);
    };
    // MSG_GET asks for all the allowed values; any other message gets a single value, the current
    // one.
    const bool all = msg == MSG_GET;
    switch (capability.Cap) {
        case CAP_XFERCOUNT:
            return one(TWTY_INT16, transferCount_);
        case CAP_INDICATORS:
            return one(TWTY_BOOL, indicators_);
        case ICAP_UNITS: {
            if (!all) return one(TWTY_UINT16, units_);
            const std::vector<TW_UINT32> items(std::begin(kUnits), std::end(kUnits));
            return Container(capability,
                             EnumerationBlock(TWTY_UINT16, items, IndexOf(items, units_), 0),
                             TWON_ENUMERATION);
        }
        case ICAP_XRESOLUTION:
        case ICAP_YRESOLUTION:
            return Resolution(msg, capability);
        case ICAP_PIXELTYPE: {
            const std::optional<TW_UINT16> type = settings_.PixelType();
            if (!type) return Refuse(TWCC_BUMMER);
            if (!all) return one(TWTY_UINT16, *type);
            std::vector<TW_UINT32> items;
            for (const TW_UINT16 offered : settings_.PixelTypes())
                items.push_back(offered);
            // The two indices are the current type and the default, which is grey where the device
            // has it.
            return Container(capability,
                             EnumerationBlock(TWTY_UINT16, items, IndexOf(items, *type),
                                              IndexOf(items, TWPT_GRAY)),
                             TWON_ENUMERATION);
        }
        case ICAP_BITDEPTH:
            return one(TWTY_UINT16, settings_.BitDepth());
        case ICAP_PIXELFLAVOR:
            // In black and white a 0 bit is white, as SANE delivers it; in grey and colour 0 is
            // the darkest value.
            return one(TWTY_UINT16,
                       settings_.PixelType() == TWPT_BW ? TWPF_VANILLA : TWPF_CHOCOLATE);
        // Both capabilities stand for the same setting, so setting one also changes what the other
        // reports.
        case CAP_FEEDERENABLED:
        case CAP_AUTOFEED:
            if (!settings_.HasFeeder()) return Refuse(TWCC_BADCAP);
            return one(TWTY_BOOL, settings_.FeederEnabled());
        case CAP_FEEDERLOADED: {
            // No value means that the device cannot tell, which is reported as a missing
            // capability and not as an empty feeder.
            const std::optional<bool> loaded = settings_.PaperLoaded();
            if (!loaded) return Refuse(TWCC_BADCAP);
            return one(TWTY_BOOL, *loaded);
        }
        case ICAP_PHYSICALWIDTH:
        case ICAP_PHYSICALHEIGHT: {
            const std::optional<Area> bed = settings_.Bed();
            if (!bed) return Refuse(TWCC_BADCAP);
            return Length(capability.Cap == ICAP_PHYSICALWIDTH ? bed->right - bed->left
                                                               : bed->bottom - bed->top,
                          capability);
        }
        default:
            // What is left is either an option that is passed straight through to SANE or a
            // capability not supported here.
            if (const char* option = OptionOf(capability.Cap)) {
                return OptionRange(option, msg, capability);
            }
            return Refuse(TWCC_BADCAP);
    }
}

// Serves both axes from the one resolution setting, so they always agree. Values go out per the
// chosen unit: 300 dpi is reported as about 118.11 when the unit is centimetres.
Answer Negotiation::Resolution(TW_UINT16 msg, TW_CAPABILITY& capability) const {
    const std::optional<NumberConstraint> constraint = settings_.ResolutionConstraint();
    const std::optional<double> current = settings_.Resolution();
    if (!constraint || !current) return Refuse(TWCC_BADCAP);
    const auto item = [&](double dpi) { return ToItem(TWTY_FIX32, ResolutionToUnits(dpi)); };
    if (msg != MSG_GET) {
        return Container(capability, OneValueBlock(TWTY_FIX32, item(*current)), TWON_ONEVALUE);
    }
    // The default reported is the allowed resolution nearest to 300 dpi.
    const double fallback = NearestAllowed(*constraint, 300);
    if (!constraint->list.empty()) {
        std::vector<TW_UINT32> items;
        for (const double dpi : constraint->list)
            items.push_back(item(dpi));
        // The current and default values go through the same conversion as the list, so they are
        // rounded alike and can be found by exact comparison.
        return Container(capability,
                         EnumerationBlock(TWTY_FIX32, items, IndexOf(items, item(*current)),
                                          IndexOf(items, item(fallback))),
                         TWON_ENUMERATION);
    }
    // The conversion is a plain scaling without an offset, so it holds for the step as well as for
    // the ends: in centimetres, a step of 50 dpi becomes about 19.69.
    const TW_RANGE range{TWTY_FIX32,
                         item(constraint->minimum),
                         item(constraint->maximum),
                         item(constraint->step),
                         item(fallback),
                         item(*current)};
    return Container(capability, RangeBlock(TWTY_FIX32, range), TWON_RANGE);
}

Answer Negotiation::OptionRange(const char* option, TW_UINT16 msg,
                                TW_CAPABILITY& capability) const {
    const std::optional<NumberConstraint> constraint = device_.Constraint(option);
    const std::optional<double> current = device_.Number(option);
    // Only a range is built here, so an option whose values come as a list is refused.
    if (!constraint || !current || !constraint->list.empty()) return Refuse(TWCC_BADCAP);
    if (msg != MSG_GET) {
        return Container(capability, OneValueBlock(TWTY_FIX32, ToItem(TWTY_FIX32, *current)),
                         TWON_ONEVALUE);
    }
    const auto item = [](double value) { return ToItem(TWTY_FIX32, value); };
    // The default is the allowed value nearest to zero: for a range from -100 to 100 in steps of
    // 1, that is 0 itself.
    const double middle = NearestAllowed(*constraint, 0);
    const TW_RANGE range{TWTY_FIX32,
                         item(constraint->minimum),
                         item(constraint->maximum),
                         item(constraint->step),
                         item(middle),
                         item(*current)};
    return Container(capability, RangeBlock(TWTY_FIX32, range), TWON_RANGE);
}

Answer Negotiation::Length(double millimetres, TW_CAPABILITY& capability) const {
    return Container(capability,
                     OneValueBlock(TWTY_FIX32, ToItem(TWTY_FIX32, ToUnits(millimetres))),
                     TWON_ONEVALUE);
}

Answer Negotiation::Set(const TW_CAPABILITY& capability) {
    // Only a container with a single value is accepted, whichever capability is set.
    const std::optional<TW_ONEVALUE> carried = ReadOneValue(capability);
    if (!carried) return Refuse(TWCC_BADVALUE);
    const double value = FromItem(carried->ItemType, carried->Item);
    const auto done = [](bool ok) { return ok ? Answer{} : Refuse(TWCC_BADVALUE); };
    switch (capability.Cap) {
        case CAP_XFERCOUNT:
            // -1 is TWAIN's way to ask for as many pages as there are; 0 and lower numbers have no
            // meaning as a count.
            if (value == 0 || value < -1) return Refuse(TWCC_BADVALUE);
            transferCount_ = static_cast<TW_INT16>(value);
            return {};
        case CAP_INDICATORS:
            indicators_ = value != 0;
            return {};
        case ICAP_UNITS:
            // Compared before the cast, so a fraction such as 1.5 matches no unit and is refused
            // instead of being cut to 1.
            if (std::find(std::begin(kUnits), std::end(kUnits), value) == std::end(kUnits)) {
                return Refuse(TWCC_BADVALUE);
            }
            units_ = static_cast<TW_UINT16>(value);
            return {};
        case ICAP_XRESOLUTION:
        case ICAP_YRESOLUTION:
            // Dividing by what 1 dpi is in the current unit gives dpi again: in centimetres,
            // 118.11 / 0.3937 is about 300. Zero and negative values are stopped before they reach
            // the device.
            return done(value > 0 && settings_.SetResolution(value / ResolutionToUnits(1)));
        case ICAP_PIXELTYPE:
            return done(settings_.SetPixelType(static_cast<TW_UINT16>(value)));
        case ICAP_BITDEPTH:
            // Changes nothing: the depth follows from the pixel type, so only a value that already
            // holds is accepted. In colour, 8 bits for each channel is accepted as well.
            return done(value == settings_.BitDepth() ||
                        (value == 8 && settings_.PixelType() == TWPT_RGB));
        case CAP_FEEDERENABLED:
        case CAP_AUTOFEED:
            if (!settings_.HasFeeder()) return Refuse(TWCC_BADCAP);
            return done(settings_.EnableFeeder(value != 0));
        default:
            break;
    }
    const char* option = OptionOf(capability.Cap);
    const std::optional<NumberConstraint> constraint =
        option != nullptr ? device_.Constraint(option) : std::nullopt;
    if (!constraint) return Refuse(TWCC_BADCAP);
    // The value is moved to the nearest allowed one, so a number between two steps is not refused
    // for that reason.
    return done(device_.SetNumber(option, NearestAllowed(*constraint, value)).has_value());
}

Answer Negotiation::GetLayout(TW_UINT16 msg, TW_IMAGELAYOUT& layout) const {
    const std::optional<Area> area =
        msg == MSG_GETDEFAULT ? settings_.Bed() : settings_.CurrentArea();
    if (!area) return Refuse(TWCC_BUMMER);
    layout = {};
    layout.Frame = {ToFix32(ToUnits(area->left)), ToFix32(ToUnits(area->top)),
                    ToFix32(ToUnits(area->right)), ToFix32(ToUnits(area->bottom))};
    layout.DocumentNumber = 1;
    layout.PageNumber = 1;
    layout.FrameNumber = 1;
    return {};
}

Answer Negotiation::SetLayout(const TW_IMAGELAYOUT& layout) {
    const TW_FRAME& f = layout.Frame;
    // Read in the current unit, so the application must choose the unit before it sends a frame.
    // In inches, a right edge of 8.5 becomes 215.9 mm.
    const Area area{FromUnits(FromFix32(f.Left)), FromUnits(FromFix32(f.Top)),
                    FromUnits(FromFix32(f.Right)), FromUnits(FromFix32(f.Bottom))};
    return settings_.SetArea(area) ? Answer{} : Refuse(TWCC_BADVALUE);
}

// Never returns zero or less. FromUnits divides by a factor made from this when the unit is
// pixels, so a zero here would break it.
double Negotiation::Dpi() const {
    const double dpi = settings_.Resolution().value_or(300);
    return dpi > 0 ? dpi : 300;
}

// For 210 mm this gives 21 in centimetres, about 8.27 in inches and about 2480 in pixels at 300
// dpi. Pixel lengths depend on the current resolution, so they change when it is set anew.
double Negotiation::ToUnits(double millimetres) const {
    switch (units_) {
        case TWUN_CENTIMETERS:
            return millimetres / 10;
        case TWUN_PIXELS:
            return millimetres / kMillimetresPerInch * Dpi();
        default:
            return millimetres / kMillimetresPerInch;
    }
}

double Negotiation::FromUnits(double length) const {
    // Works because ToUnits only scales: in centimetres 1 mm is 0.1, so a length of 21 gives 210
    // mm. A unit with an offset would need its own inverse.
    return length / ToUnits(1);
}

double Negotiation::ResolutionToUnits(double dpi) const {
    // With pixels as the unit, a resolution stays in dots per inch, since dots per pixel would say
    // nothing.
    return units_ == TWUN_CENTIMETERS ? dpi / kCentimetresPerInch : dpi;
}

}  // namespace twaindsm
