// The settings the caller makes on the open source between opening it and
// reading: the behaviour of the exports of the same names, on a given
// connection. Each answers 1 when the source took the setting (and, where
// it is read back, answers it), else 0; the setters send nothing when the
// current test state belongs to another source or marks the setting
// unsupported.
#pragma once

#include "twainport/twain_connection.h"

namespace twainport {

// Whether the current test state is the open source's.
bool TestStateIsTheOpenSources(const TwainConnection& connection);

// Both resolutions, in dots per inch (per centimetre on a source that
// counts in centimetres).
int SetTwainDPI(TwainConnection& connection, int dpi);
int SetTwainBrightness(TwainConnection& connection, int brightness);
int SetTwainContrast(TwainConnection& connection, int contrast);
// Threshold reduction of the bit depth, then the threshold.
int SetTwainThreshold(TwainConnection& connection, int threshold);
// A colour type mask of one type: its pixel type and bit depth.
int SetTwainColorType(TwainConnection& connection, int colorType);
// Switches the feeder on or off; the feeder state in force afterwards (1
// on, 0 off), which is 0 on a source without a readable feeder. Mode 0
// confirms an enabled feeder a second time and turns on the automatic feed;
// other modes stop after the first confirmation.
int SetTwainADF(TwainConnection& connection, int on, int mode);
int SetFilter(TwainConnection& connection);
int SetLightSource(TwainConnection& connection);
int SetAutoBright(TwainConnection& connection);
// The colour types the native transfer refuses; answers them.
int SetBanColorType(TwainConnection& connection, int colorTypes);
// Enables the feeder and tells whether paper is loaded: 1 yes, 0 no (also
// without a feeder), -1 when the source has no paper sensor.
int GetOnPaperTwainADF(TwainConnection& connection);

}  // namespace twainport
