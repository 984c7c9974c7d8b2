// Feeds any bytes to the profile (INI) reader as a profile file: every key
// that KeyNames lists for a section reads back a value, and a key written
// into the file, into a section of its own and into the first section it
// names, reads back as written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/private_profile.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

namespace profile = platform::profile;

// No value read from a file holds a line break, so this is never one.
constexpr const char* kMissing = "\n";

void WriteAndReadBack(const std::string& section, const std::string& key, const std::string& file) {
    if (!profile::WriteString(section, key, "fuzzed value", file)) return;
    fuzzing::Require(profile::GetString(section, key, kMissing, file) == "fuzzed value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("ini");
    const std::string file = folder.File("fuzzed.ini");
    fuzzing::WriteFile(file, data, size);
    const std::vector<std::string> sections = profile::SectionNames(file);
    for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
        const std::vector<std::string> keys = profile::KeyNames(sections[s], file);
        for (std::size_t k = 0; k < keys.size() && k < 8; ++k) {
            fuzzing::Require(profile::GetString(sections[s], keys[k], kMissing, file) != kMissing);
            (void)profile::GetInt(sections[s], keys[k], 0, file);
        }
    }
    WriteAndReadBack("Fuzzed Section", "Fuzzed Key", file);
    if (!sections.empty()) {
        const std::vector<std::string> keys = profile::KeyNames(sections.front(), file);
        WriteAndReadBack(sections.front(), keys.empty() ? "Fuzzed Key" : keys.front(), file);
    }
    return 0;
}
