#include "twainport/twain_test_state.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/utf8.h"

namespace twainport {
namespace {

constexpr int kHexFields = 5;
constexpr int kFields = 21;

// The fields of the text in their order; the first five are unsigned and
// written in hexadecimal.
std::array<std::uint32_t*, kFields> FieldsOf(TwainTestState& state) {
    const auto u = [](std::int32_t& value) { return reinterpret_cast<std::uint32_t*>(&value); };
    return {&state.flags0,
            &state.flags4,
            &state.polarity,
            &state.unsupportedResolutions,
            &state.unsupportedPixelTypes,
            u(state.areaLeft),
            u(state.areaRight),
            u(state.areaTop),
            u(state.areaBottom),
            u(state.resolution.maximum),
            u(state.resolution.minimum),
            u(state.resolution.step),
            u(state.brightness.maximum),
            u(state.brightness.minimum),
            u(state.brightness.step),
            u(state.threshold.maximum),
            u(state.threshold.minimum),
            u(state.threshold.step),
            u(state.contrast.maximum),
            u(state.contrast.minimum),
            u(state.contrast.step)};
}

// One number of the text as the C library's scanf would read it: leading
// blanks skipped, an optional sign, the digits of the base. Moves `at`
// past the number; false when there is none.
bool ReadNumber(std::string_view text, size_t& at, int base, std::uint32_t& value) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (base == 16 && text.substr(at, 2) == "0x") at += 2;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + text.size(), magnitude, base);
    // A number too large for the field spoils the text as a letter would.
    if (error != std::errc{} || magnitude > UINT32_MAX) return false;
    at = static_cast<size_t>(end - text.data());
    const auto bits = static_cast<std::uint32_t>(magnitude);
    value = negative ? 0u - bits : bits;
    return true;
}

// Reads the comma-separated numbers into the fields in order, the first
// `hexFields` in hexadecimal, up to the first that cannot be read; the count
// read.
template <size_t N>
int ReadNumbers(std::string_view text, const std::array<std::uint32_t*, N>& fields, int hexFields) {
    size_t at = 0;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != ',') return i;
            ++at;
        }
        std::uint32_t value = 0;
        if (!ReadNumber(text, at, i < hexFields ? 16 : 10, value)) return i;
        *fields[i] = value;
    }
    return static_cast<int>(N);
}

}  // namespace

std::string TestStateText(const TwainTestState& state) {
    auto fields = FieldsOf(const_cast<TwainTestState&>(state));
    std::string text;
    for (int i = 0; i < kFields; ++i) {
        if (i > 0) text += ',';
        char number[16];
        if (i < kHexFields) {
            std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(*fields[i]));
        } else {
            std::snprintf(number, sizeof number, "%d", static_cast<int>(*fields[i]));
        }
        text += number;
    }
    return text;
}

int ReadTestStateText(std::string_view text, TwainTestState& state) {
    return ReadNumbers(text, FieldsOf(state), kHexFields);
}

std::string DensityText(const Densities& densities) {
    std::string text;
    for (std::int32_t value : densities) {
        if (!text.empty()) text += ',';
        text += std::to_string(value);
    }
    return text;
}

int ReadDensityText(std::string_view text, Densities& densities) {
    std::array<std::uint32_t*, kDensityValues> fields{};
    for (int i = 0; i < kDensityValues; ++i)
        fields[i] = reinterpret_cast<std::uint32_t*>(&densities[i]);
    return ReadNumbers(text, fields, 0);
}

std::string SourceNameOf(const TwainTestState& state) {
    return {state.sourceName, strnlen(state.sourceName, sizeof state.sourceName)};
}

void SetSourceName(TwainTestState& state, std::string_view name) {
    std::memset(state.sourceName, 0, sizeof state.sourceName);
    const std::string_view cut = platform::CutToBytes(name, sizeof state.sourceName - 1);
    std::memcpy(state.sourceName, cut.data(), cut.size());
}

TwainTestState& CurrentTestState() {
    static TwainTestState current{};
    return current;
}

}  // namespace twainport
