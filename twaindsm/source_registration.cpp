/*
 * Finds listed sources that have no section in the settings file, opens each one and writes the
 * state its own negotiation answers describe. RegisterListedSources resolves the path,
 * RegisterSources decides what is lacking and writes it, and DescribeDevice builds the state. The
 * questions go through Ask, which treats a refused capability as no answer. Devices are opened
 * only after the file has proved usable, since opening one and setting its defaults touches the
 * hardware's options.
 */
#include "twaindsm/source_registration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>

#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "platform/utf8.h"
#include "twaindsm/negotiation.h"
#include "twaindsm/scan_settings.h"
#include "twainport/capability_container.h"
#include "twainport/capability_probes.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_messages.h"

namespace twaindsm {
namespace {

using twainport::ContainerValues;

using twainport::kNoBrightness;
using twainport::kNoContrast;
using twainport::kNoFeeder;
using twainport::kNoThreshold;
using twainport::kPixelTypeUnsupported;
using twainport::kResolutionUnsupported;

constexpr const char* kUnwritable = "ｽｷｬﾅを登録できません。TwainPort.kvrに書き込めません";

// The container the manager answers MSG_GET with, as the library reads it.
std::optional<ContainerValues> Ask(const Negotiation& negotiation, TW_UINT16 cap) {
    TW_CAPABILITY capability{cap, TWON_DONTCARE16, nullptr};
    const Answer answer = negotiation.Get(MSG_GET, capability);
    // The block takes the container before the return code is looked at, so it is released on
    // every path out.
    const platform::UniqueGlobalBlock block(capability.hContainer);
    if (answer.returnCode != TWRC_SUCCESS || block == nullptr) return std::nullopt;
    return twainport::ReadContainer(capability.ConType, GlobalBlockData(block.get()),
                                    GlobalBlockSize(block.get()));
}

// Section names are compared without regard to ASCII case, so one differing only in case counts as
// present and gets no second section.
bool HasSection(const std::vector<std::string>& sections, const std::string& name) {
    for (const std::string& section : sections) {
        if (platform::EqualsIgnoreAsciiCase(section, name)) return true;
    }
    return false;
}

// A file that is there must be a readable file that may be written: one
// marked read-only keeps its sections, whoever runs the program.
bool Usable(const std::string& file) {
    struct stat status {};
    // A file that does not exist yet is usable, as the first write can create it; other stat
    // errors are not.
    if (::stat(file.c_str(), &status) != 0) return errno == ENOENT;
    // The mode bits are tested besides access because access grants root writing even to a file
    // with mode 0444.
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(file.c_str(), R_OK | W_OK) == 0;
}

}  // namespace

// Changes the device: the defaults are applied first, so the answers describe a known state and
// not whatever was set before. The negotiation refers to the same settings object.
twainport::TwainTestState DescribeDevice(SaneDevice& device) {
    ScanSettings settings(device);
    settings.ApplyDefaults();
    const Negotiation negotiation(device, settings);
    twainport::TwainTestState state{};
    // The mask says which resolutions are lacking; a nonzero mask also raises the summary flag in
    // flags4, and pixel types follow the same pattern.
    state.unsupportedResolutions = twainport::ResolutionSupport(
        Ask(negotiation, ICAP_YRESOLUTION), Ask(negotiation, ICAP_XRESOLUTION), state);
    if (state.unsupportedResolutions != 0) state.flags4 |= kResolutionUnsupported;
    state.unsupportedPixelTypes =
        twainport::UnsupportedPixelTypes(Ask(negotiation, ICAP_PIXELTYPE));
    if (state.unsupportedPixelTypes != 0) state.flags4 |= kPixelTypeUnsupported;
    // Each call fills its part of the state and returns bits to merge, so the flags gathered above
    // must be kept with |=.
    state.flags4 |=
        twainport::AdjustmentSupport(Ask(negotiation, ICAP_BRIGHTNESS), state.brightness,
                                     kNoBrightness) |
        twainport::AdjustmentSupport(Ask(negotiation, ICAP_CONTRAST), state.contrast, kNoContrast) |
        twainport::AdjustmentSupport(Ask(negotiation, ICAP_THRESHOLD), state.threshold,
                                     kNoThreshold);
    if (!Ask(negotiation, CAP_FEEDERENABLED)) state.flags4 |= kNoFeeder;
    // The bed as the library's probe reads it: the physical size answered in
    // the manager's units, converted the same way.
    const std::optional<ContainerValues> units = Ask(negotiation, ICAP_UNITS);
    const std::optional<ContainerValues> width = Ask(negotiation, ICAP_PHYSICALWIDTH);
    const std::optional<ContainerValues> height = Ask(negotiation, ICAP_PHYSICALHEIGHT);
    // The sizes mean nothing without their unit, so all three answers are needed. Otherwise both
    // edges keep the zero from the state's initialisation; they are never set singly.
    if (units && width && height) {
        const auto unit = static_cast<TW_UINT16>(units->current);
        const auto right = twainport::AreaTenths(width->Number(width->current), unit);
        const auto bottom = twainport::AreaTenths(height->Number(height->current), unit);
        if (right && bottom) {
            state.areaRight = *right;
            state.areaBottom = *bottom;
        }
    }
    return state;
}

int RegisterSources(const std::vector<Source>& sources, const std::string& file) {
    // The sections are read once, before any writing, and the pointers collected here refer into
    // `sources`, which must stay unchanged during the loop.
    const std::vector<std::string> sections = platform::profile::SectionNames(file);
    std::vector<const Source*> missing;
    for (const Source& source : sources) {
        if (!HasSection(sections, source.productName)) missing.push_back(&source);
    }
    // Leaving before the file check means an unwritable file brings no warning when there is
    // nothing to add.
    if (missing.empty()) return 0;
    if (!Usable(file)) {
        twainport::ShowTwainWarning(kUnwritable);
        return 0;
    }
    int written = 0;
    for (const Source* source : missing) {
        // The device closes at the end of each turn, so no two are held open by this loop.
        const std::unique_ptr<SaneDevice> device = SaneDevice::Open(source->saneName);
        // A device busy elsewhere is registered at a later listing.
        if (!device) continue;
        const std::string text = twainport::TestStateText(DescribeDevice(*device));
        if (!platform::profile::WriteString(source->productName, "TESTTWAINSTATE", text, file)) {
            twainport::ShowTwainWarning(kUnwritable);
            // A failed write ends the run after one warning; sections written before it stay and
            // are counted.
            return written;
        }
        ++written;
    }
    return written;
}

void RegisterListedSources(const std::vector<Source>& sources) {
    const std::optional<std::string> file =
        twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr);
    if (!file) {
        twainport::ShowTwainWarning(kUnwritable);
        return;
    }
    RegisterSources(sources, *file);
}

}  // namespace twaindsm
