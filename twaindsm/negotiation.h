// What the application negotiates with the open source before a scan: the
// capabilities (answered from the device's options and the manager's own
// units, transfer count and indicators) and the image layout. Containers
// answered are new blocks the application frees.
#pragma once

#include "twaindsm/scan_settings.h"
#include "twainport/twain_protocol.h"

namespace twaindsm {

struct Answer {
    TW_UINT16 returnCode = TWRC_SUCCESS;
    TW_UINT16 condition = TWCC_SUCCESS;
};

class Negotiation {
public:
    Negotiation(SaneDevice& device, ScanSettings& settings)
        : device_(device), settings_(settings) {}

    // MSG_GET (every value allowed) or MSG_GETCURRENT (the value in force).
    Answer Get(TW_UINT16 msg, TW_CAPABILITY& capability) const;
    Answer Set(const TW_CAPABILITY& capability);

    // The layout in force (MSG_GET) or the whole bed (MSG_GETDEFAULT), in the
    // units in force.
    Answer GetLayout(TW_UINT16 msg, TW_IMAGELAYOUT& layout) const;
    Answer SetLayout(const TW_IMAGELAYOUT& layout);

    TW_INT16 transferCount() const { return transferCount_; }
    bool indicators() const { return indicators_; }
    // A resolution in dots per inch in the units in force.
    double ResolutionToUnits(double dpi) const;

private:
    Answer Container(TW_CAPABILITY& capability, void* block, TW_UINT16 conType) const;
    Answer Resolution(TW_UINT16 msg, TW_CAPABILITY& capability) const;
    Answer OptionRange(const char* option, TW_UINT16 msg, TW_CAPABILITY& capability) const;
    Answer Length(double millimetres, TW_CAPABILITY& capability) const;
    // The resolution in force, in dots per inch (300 when none is known).
    double Dpi() const;
    double ToUnits(double millimetres) const;
    double FromUnits(double length) const;

    SaneDevice& device_;
    ScanSettings& settings_;
    TW_UINT16 units_ = TWUN_INCHES;
    TW_INT16 transferCount_ = -1;
    bool indicators_ = true;
};

}  // namespace twaindsm
