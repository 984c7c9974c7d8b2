// The scan settings of an open device in the protocol's terms, kept in its
// SANE options: resolution (dots per inch), pixel type, the scan area
// (millimetres) and the feeder. Owned by the manager with the device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "twaindsm/sane_device.h"
#include "twainport/twain_protocol.h"

namespace twaindsm {

struct Area {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class ScanSettings {
public:
    explicit ScanSettings(SaneDevice& device) : device_(device) {}

    // The manager's own start: 300 dpi or the nearest allowed, the whole bed,
    // grey, the flatbed, whatever the backend chose.
    void ApplyDefaults();

    std::optional<NumberConstraint> ResolutionConstraint() const;
    std::optional<double> Resolution() const;
    // Sets both directions to the nearest allowed value; false when refused.
    bool SetResolution(double dpi);

    // The pixel types the modes offer (TWPT_ values), and the one in force.
    std::vector<TW_UINT16> PixelTypes() const;
    std::optional<TW_UINT16> PixelType() const;
    bool SetPixelType(TW_UINT16 type);
    // Bits per pixel of the type in force (1, 8 or 24).
    TW_UINT16 BitDepth() const;

    // The whole bed, and the area in force.
    std::optional<Area> Bed() const;
    std::optional<Area> CurrentArea() const;
    // Sets the area clamped to the bed; false when refused.
    bool SetArea(const Area& area);

    bool HasFeeder() const;
    bool FeederEnabled() const;
    bool EnableFeeder(bool on);
    // Whether the paper sensor sees a sheet; none without a sensor.
    std::optional<bool> PaperLoaded() const;

    // The settings in force in a line for the source's dialog, such as
    // "300 dpi グレー 200.0 × 200.0 mm".
    std::string Summary() const;

private:
    // The mode that gives `type`, and the depth it needs (0: leave it).
    std::optional<std::pair<std::string, int>> ModeFor(TW_UINT16 type) const;
    bool DepthOffered(int depth) const;

    SaneDevice& device_;
};

// The nearest value the constraint allows; a step of 0 allows any value in
// the range.
double NearestAllowed(const NumberConstraint& constraint, double value);

}  // namespace twaindsm
