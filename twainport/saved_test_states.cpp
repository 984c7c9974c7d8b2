/*
 * Keeps one profile section per source, with the test state and the densities as text under
 * separate keys. Values are read and written through Value and Set, which treat an empty path as a
 * file that holds nothing and takes nothing. WriteDefault marks its section READY, and TakeReady
 * later removes that mark, telling the caller that a default was still waiting for its probe.
 */
#include "twainport/saved_test_states.h"

#include <algorithm>

#include "platform/private_profile.h"
#include "platform/utf8.h"
#include "twainport/scanner_settings_folder.h"

namespace twainport {
namespace {

namespace profile = platform::profile;

constexpr std::string_view kDefaultStatePrefix = "CanoScan";
constexpr const char* kTestState = "TESTTWAINSTATE";
constexpr const char* kDefaultDensities = "DEFNOUDO";
constexpr const char* kCurrentDensities = "CURNOUDO";
constexpr const char* kReady = "READY";
// Values are read as into a buffer of this size, terminator included.
constexpr size_t kValueBuffer = 2560;
constexpr Densities kDefaultStateDensities = {22, 0, 12, 0, 0, 0, -18, 0, -38, 0};

}  // namespace

bool HasDefaultStatePrefix(std::string_view source) {
    return source.starts_with(kDefaultStatePrefix);
}

SavedTestStates SavedTestStates::InSettingsFolder() {
    return SavedTestStates(ScannerSettingsPath(ScannerSettingsFile::TwainPortKvr).value_or(""));
}

std::string SavedTestStates::Value(std::string_view source, std::string_view key) const {
    if (path_.empty()) return {};
    std::string value = profile::GetString(source, key, "", path_);
    // Keeps at most 2559 characters, leaving room for the terminator in a buffer of 2560; longer
    // text is cut without notice.
    value.resize(std::min(value.size(), kValueBuffer - 1));
    return value;
}

bool SavedTestStates::Set(std::string_view source, std::string_view key,
                          std::string_view value) const {
    return !path_.empty() && profile::WriteString(source, key, value, path_);
}

bool SavedTestStates::IsRegistered(std::string_view source) const {
    if (source.empty() || path_.empty()) return false;
    const std::vector<std::string> sections = profile::SectionNames(path_);
    // Without a single section nothing counts as registered, not even a name with the default
    // prefix.
    if (sections.empty()) return false;
    for (const std::string& section : sections) {
        if (!platform::EqualsIgnoreAsciiCase(section, source)) continue;
        // The first section that matches without regard to case decides. The state starts zeroed,
        // so a refusal takes a flag that was actually saved.
        TwainTestState saved{};
        ReadTestStateText(Value(source, kTestState), saved);
        return (saved.flags0 & kSourceRefused) == 0;
    }
    // Unlike the section match, this comparison is case-sensitive.
    return HasDefaultStatePrefix(source);
}

std::optional<TwainTestState> SavedTestStates::Read(std::string_view source) const {
    const std::string text = Value(source, kTestState);
    if (text.empty()) return std::nullopt;
    TwainTestState state{};
    ReadTestStateText(text, state);
    SetSourceName(state, source);
    return state;
}

bool SavedTestStates::Write(std::string_view source, const TwainTestState& state) const {
    return Set(source, kTestState, TestStateText(state));
}

TwainTestState SavedTestStates::WriteDefault(std::string_view source) const {
    TwainTestState state{};
    state.defaultDensities = kDefaultStateDensities;
    state.currentDensities = kDefaultStateDensities;
    Write(source, state);
    WriteDensities(source, state);
    Set(source, "MACHINE", source);
    Set(source, "EVENTMESSAGE", "NEW");
    Set(source, kReady, "INIT");
    SetSourceName(state, source);
    return state;
}

bool SavedTestStates::TakeReady(std::string_view source) const {
    if (path_.empty()) return false;
    // Listing the keys finds READY even when its value is empty, which reading the value could not
    // tell from a missing key.
    const std::vector<std::string> keys = profile::KeyNames(source, path_);
    for (const std::string& key : keys) {
        if (platform::EqualsIgnoreAsciiCase(key, kReady))
            return profile::DeleteKey(source, kReady, path_);
    }
    return false;
}

int SavedTestStates::ReadDensities(std::string_view source, TwainTestState& state) const {
    // Both sets are cleared first, so a source without DEFNOUDO ends with zero densities rather
    // than those the state held before.
    state.defaultDensities = {};
    state.currentDensities = {};
    const std::string defaults = Value(source, kDefaultDensities);
    if (defaults.empty()) return 0;
    ReadDensityText(defaults, state.defaultDensities);
    const std::string current = Value(source, kCurrentDensities);
    ReadDensityText(current.empty() ? defaults : current, state.currentDensities);
    return static_cast<int>(defaults.size());
}

bool SavedTestStates::WriteDensities(std::string_view source, const TwainTestState& state) const {
    // DEFNOUDO goes first because ReadDensities takes nothing from a section that lacks it, so
    // CURNOUDO alone would have no effect.
    if (!Set(source, kDefaultDensities, DensityText(state.defaultDensities))) return false;
    Set(source, kCurrentDensities, DensityText(state.currentDensities));
    return true;
}

}  // namespace twainport
