// What the scan settings do to every scanned page before it is stored: a
// quarter or half turn, inversion of black-and-white pages, and the
// correction of a skewed page through the image library.
#pragma once

#include "app/core/settings_block.h"

namespace imaging {
class ImagingControl;
}

// Turns, inverts and deskews the image in the control as KankyoScanSpin,
// KankyoScanSpinR, KankyoScanInvert and KankyoScanDeskew say.
void ApplyScanPostProcessing(imaging::ImagingControl& control, const SettingsBlock& settings);

// Straightens the skew of the image in the control (1, 8 or 24 bits),
// keeping its resolution and palette. 1 when it was deskewed; otherwise the
// image library's result (no skew found, too large, failed), with the image
// as it was.
int AutoDeskew(imaging::ImagingControl& control);
