/*
 * Wraps one open SANE handle and translates between SANE's types and the manager's own. Options
 * are addressed by name: each call looks up the index with Find, checks the descriptor's type and
 * then reads or sets the value. Scanning runs through Start, Parameters and repeated Read calls
 * until the status is no longer Good. The object owns the handle from Open to its destructor.
 */
#include "twaindsm/sane_device.h"

#include <sane/sane.h>

#include <cmath>
#include <cstring>

namespace twaindsm {
namespace {

ScanStatus StatusOf(SANE_Status status) {
    switch (status) {
        case SANE_STATUS_GOOD:
            return ScanStatus::Good;
        case SANE_STATUS_EOF:
            return ScanStatus::Eof;
        case SANE_STATUS_NO_DOCS:
            return ScanStatus::NoDocuments;
        case SANE_STATUS_CANCELLED:
            return ScanStatus::Cancelled;
        default:
            // Jams, an open cover, input/output errors and the like all end up as Failed.
            return ScanStatus::Failed;
    }
}

bool IsNumber(const SANE_Option_Descriptor& d) {
    // The size test leaves out options holding an array of words, which would overrun the single
    // word that Number and SetNumber pass to SANE.
    return (d.type == SANE_TYPE_INT || d.type == SANE_TYPE_FIXED || d.type == SANE_TYPE_BOOL) &&
           d.size == sizeof(SANE_Word);
}

double FromWord(const SANE_Option_Descriptor& d, SANE_Word word) {
    // SANE's fixed-point numbers have 16 fraction bits: the word 98304 stands for 1.5.
    return d.type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
}

SANE_Word ToWord(const SANE_Option_Descriptor& d, double value) {
    // Whole-number options are rounded to the nearest, so 299.6 becomes 300 and not 299.
    return d.type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
}

ScanParameters::Format FormatOf(SANE_Frame frame) {
    switch (frame) {
        case SANE_FRAME_RGB:
            return ScanParameters::Format::Rgb;
        case SANE_FRAME_RED:
            return ScanParameters::Format::Red;
        case SANE_FRAME_GREEN:
            return ScanParameters::Format::Green;
        case SANE_FRAME_BLUE:
            return ScanParameters::Format::Blue;
        default:
            return ScanParameters::Format::Gray;
    }
}

}  // namespace

std::unique_ptr<SaneDevice> SaneDevice::Open(const std::string& saneName) {
    SANE_Handle handle = nullptr;
    if (sane_open(saneName.c_str(), &handle) != SANE_STATUS_GOOD || handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SaneDevice>(new SaneDevice(handle));
}

SaneDevice::~SaneDevice() {
    // Ends a scan that may still be running before the handle is closed.
    sane_cancel(handle_);
    sane_close(handle_);
}

std::optional<int> SaneDevice::Find(const std::string& name) const {
    // Option 0 holds the number of options in SANE, so the search starts at 1 and stops at the
    // first index without a descriptor. Inactive options count as not found. The index is looked
    // up anew on each call because setting one option can activate or deactivate others.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
        if (d == nullptr) return std::nullopt;
        if (d->name != nullptr && name == d->name && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
    }
}

std::optional<double> SaneDevice::Number(const std::string& name) const {
    const std::optional<int> option = Find(name);
    if (!option) return std::nullopt;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    SANE_Word word = 0;
    // IsNumber comes first, so SANE is not asked to write a value that does not fit in word.
    if (!IsNumber(d) || sane_control_option(handle_, *option, SANE_ACTION_GET_VALUE, &word,
                                            nullptr) != SANE_STATUS_GOOD) {
        return std::nullopt;
    }
    return FromWord(d, word);
}

// Gives the allowed values in the option's own unit, or none for an option that is missing, not a
// single number, or unconstrained and not a switch.
std::optional<NumberConstraint> SaneDevice::Constraint(const std::string& name) const {
    const std::optional<int> option = Find(name);
    if (!option) return std::nullopt;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    if (!IsNumber(d)) return std::nullopt;
    NumberConstraint constraint;
    if (d.constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range& range = *d.constraint.range;
        // A quant of 0 means that the range has no fixed step.
        constraint = {FromWord(d, range.min), FromWord(d, range.max), FromWord(d, range.quant), {}};
    } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // The first word is the length of the list: {3, 75, 150, 300} gives the values 75, 150 and
        // 300, with 75 as minimum and 300 as maximum.
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i) {
            constraint.list.push_back(FromWord(d, d.constraint.word_list[i]));
        }
        if (constraint.list.empty()) return std::nullopt;
        constraint.minimum = constraint.list.front();
        constraint.maximum = constraint.list.back();
    } else if (d.type == SANE_TYPE_BOOL) {
        // A switch needs no constraint in SANE; it is described as the range 0 to 1 in steps of 1.
        constraint = {0, 1, 1, {}};
    } else {
        return std::nullopt;
    }
    return constraint;
}

std::optional<double> SaneDevice::SetNumber(const std::string& name, double value) {
    const std::optional<int> option = Find(name);
    if (!option) return std::nullopt;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    SANE_Word word = ToWord(d, value);
    if (!IsNumber(d) || !SANE_OPTION_IS_SETTABLE(d.cap) ||
        sane_control_option(handle_, *option, SANE_ACTION_SET_VALUE, &word, nullptr) !=
            SANE_STATUS_GOOD) {
        return std::nullopt;
    }
    // The device may round or limit what it is given, so the value is read back and callers get
    // the one in force. None can therefore also mean that the setting was made but could not be
    // read.
    return Number(name);
}

std::optional<std::string> SaneDevice::Text(const std::string& name) const {
    const std::optional<int> option = Find(name);
    if (!option) return std::nullopt;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    if (d.type != SANE_TYPE_STRING || d.size <= 0) return std::nullopt;
    // The descriptor's size counts the closing NUL, and SANE may fill that much.
    std::string value(static_cast<size_t>(d.size), '\0');
    if (sane_control_option(handle_, *option, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
        SANE_STATUS_GOOD) {
        return std::nullopt;
    }
    // Cuts the text at its first NUL: "Gray" in a 32-byte option comes back with length 4.
    value.resize(strnlen(value.data(), value.size()));
    return value;
}

std::vector<std::string> SaneDevice::Choices(const std::string& name) const {
    std::vector<std::string> choices;
    const std::optional<int> option = Find(name);
    if (!option) return choices;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    if (d.type != SANE_TYPE_STRING || d.constraint_type != SANE_CONSTRAINT_STRING_LIST) {
        return choices;
    }
    // The list ends with a null pointer, not with a count as word lists have.
    for (const SANE_String_Const* item = d.constraint.string_list; *item != nullptr; ++item) {
        choices.emplace_back(*item);
    }
    return choices;
}

bool SaneDevice::SetText(const std::string& name, const std::string& value) {
    const std::optional<int> option = Find(name);
    if (!option) return false;
    const SANE_Option_Descriptor& d = *sane_get_option_descriptor(handle_, *option);
    if (d.type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(d.cap) ||
        value.size() >= static_cast<size_t>(d.size)) {
        return false;
    }
    // SANE takes a writable pointer and may change the text, so it gets a copy padded to the
    // option's full size.
    std::string buffer = value;
    buffer.resize(static_cast<size_t>(d.size), '\0');
    return sane_control_option(handle_, *option, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) ==
           SANE_STATUS_GOOD;
}

// Needed for each frame, not just each page: a three-pass scan calls it again after the Eof of
// each colour but the last.
ScanStatus SaneDevice::Start() {
    return StatusOf(sane_start(handle_));
}

// SANE guarantees these values only once a scan has started; before that they are an estimate. A
// lines value of -1 means the length is unknown.
std::optional<ScanParameters> SaneDevice::Parameters() const {
    SANE_Parameters p{};
    if (sane_get_parameters(handle_, &p) != SANE_STATUS_GOOD) return std::nullopt;
    return ScanParameters{FormatOf(p.format),
                          p.last_frame == SANE_TRUE,
                          p.bytes_per_line,
                          p.pixels_per_line,
                          p.lines,
                          p.depth};
}

ScanStatus SaneDevice::Read(std::uint8_t* buffer, std::size_t size, std::size_t& read) {
    SANE_Int length = 0;
    const SANE_Status status = sane_read(
        handle_, buffer, static_cast<SANE_Int>(std::min<std::size_t>(size, 1 << 30)), &length);
    // Without Good the count is 0, so callers never use bytes from a failed or finished read.
    read = status == SANE_STATUS_GOOD ? static_cast<std::size_t>(length) : 0;
    return StatusOf(status);
}

// Ends the current scan but keeps the handle open, so options can be set and Start called again.
void SaneDevice::Cancel() {
    sane_cancel(handle_);
}

}  // namespace twaindsm
