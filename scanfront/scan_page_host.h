// What the density and saved-conditions pages of the scanner dialog ask of
// the dialog that hosts them: its commands, its tabs, the area tracker and
// the conditions panel. The scanner dialog implements it and outlives its
// pages.
#pragma once

#include "scanfront/dialog_commands.h"
#include "scanfront/saved_conditions.h"
#include "scanfront/scanner_settings.h"

namespace scanfront {

// The dialog's tabs.
inline constexpr int kPanelTab = 0;
inline constexpr int kDensityTab = 1;
inline constexpr int kSavedTab = 2;

class ScanPageHost {
public:
    virtual ~ScanPageHost() = default;

    // Runs the dialog's command `id` as its own buttons would.
    virtual void RunCommand(int id) = 0;
    virtual void SelectTab(int index) = 0;

    // The area tracker's rectangle in preview pixels; setting one normalises
    // and clips it to the preview.
    virtual PreviewRect TrackerRect() const = 0;
    virtual void SetTrackerRect(const PreviewRect& rect) = 0;

    // The number of entries of the panel's scan type list (1 to 3).
    virtual int ScanTypeCount() const = 0;
    // Puts recalled conditions into the panel: the resolution entry, the
    // feeder, the method, the density text and slider, the scan type and,
    // for black and white, the density selection and its saved text.
    virtual void ApplyToPanel(const PanelRecall& recall) = 0;
};

}  // namespace scanfront
