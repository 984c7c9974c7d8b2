// Registration of the manager's devices on first sight: whenever the sources
// are listed, one without a section in "TwainPort.kvr" gets a section whose
// TESTTWAINSTATE describes it as the manager's own answers to the TWAIN
// library's probes do, so that the library counts it registered. A section
// already there is never changed.
#pragma once

#include <string>
#include <vector>

#include "twaindsm/sane_device.h"
#include "twaindsm/source_list.h"
#include "twainport/twain_test_state.h"

namespace twaindsm {

// The test state the device's options describe: its resolutions, pixel
// types, adjustments and feeder as the capabilities answer them, its whole
// bed as the maximum area in 0.1 mm.
twainport::TwainTestState DescribeDevice(SaneDevice& device);

// Writes a section to `file` for each source it lacks; a file that exists
// but cannot be read or written is left alone with a message. The number of
// sections written.
int RegisterSources(const std::vector<Source>& sources, const std::string& file);

// The same on the scanner settings folder's "TwainPort.kvr".
void RegisterListedSources(const std::vector<Source>& sources);

}  // namespace twaindsm
