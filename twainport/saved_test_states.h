// The source test states saved in "TwainPort.kvr", one section per source:
// which sources count as registered, the saved TESTTWAINSTATE, the density
// presets, and the default state written for a source of the prefix
// "CanoScan" that has no section of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "twainport/twain_test_state.h"

namespace twainport {

// Flag word 0.
inline constexpr std::uint32_t kEnableBeforeProbing = 0x20000;
inline constexpr std::uint32_t kSourceRefused = 0x40000;
// Flag word 4 of a default state once a probe replaced it.
inline constexpr std::uint32_t kProbedDefaultFlags = 0x50;

class SavedTestStates {
public:
    // Over the file at `path`; an empty path is a file without sections.
    explicit SavedTestStates(std::string path) : path_(std::move(path)) {}
    // Over the scanner settings folder's "TwainPort.kvr".
    static SavedTestStates InSettingsFolder();

    // A file with sections: a section of the source's name unless its saved
    // flag word 0 refuses it, or, without one, a name of the prefix.
    bool IsRegistered(std::string_view source) const;

    // The saved TESTTWAINSTATE (the fields it covers, the rest zero, the
    // name set); nothing when the key is missing or empty.
    std::optional<TwainTestState> Read(std::string_view source) const;
    bool Write(std::string_view source, const TwainTestState& state) const;

    // Writes the default state of a prefix source without a section of its
    // own, marked READY=INIT until a probe replaces it; the state, its name
    // set.
    TwainTestState WriteDefault(std::string_view source) const;
    // Removes READY; whether there was one.
    bool TakeReady(std::string_view source) const;

    // Reads DEFNOUDO and CURNOUDO (DEFNOUDO again without CURNOUDO) into the
    // state; the length of the DEFNOUDO text, 0 when it is missing.
    int ReadDensities(std::string_view source, TwainTestState& state) const;
    // Writes DEFNOUDO, then CURNOUDO when that worked; whether DEFNOUDO was.
    bool WriteDensities(std::string_view source, const TwainTestState& state) const;

private:
    std::string Value(std::string_view source, std::string_view key) const;
    bool Set(std::string_view source, std::string_view key, std::string_view value) const;

    std::string path_;
};

// Whether the name begins with the prefix of the sources that get a default
// state.
bool HasDefaultStatePrefix(std::string_view source);

}  // namespace twainport
