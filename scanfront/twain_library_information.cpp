/*
 * Reads four texts from the TWAIN library's settings file and takes its version apart.
 * ParseVersion walks the version with a single position that NumberAt moves along, so each number
 * starts where the last one ended. A malformed version becomes nullopt, which VersionText turns
 * into a placeholder.
 */
#include "scanfront/twain_library_information.h"

#include <cctype>
#include <charconv>

#include "platform/private_profile.h"
#include "platform/utf8.h"

namespace scanfront {
namespace {

constexpr size_t kInformationBytes = 60;

std::string InformationText(const std::string& file, std::string_view key) {
    // Without a file name the profile is not consulted.
    if (file.empty()) return {};
    const std::string value = platform::profile::GetString(kInformationSection, key, "", file);
    return std::string(platform::CutToBytes(value, kInformationBytes));
}

// One number at `at`: blanks, an optional sign, at least one digit, within
// the range of an int; `at` moves past it.
std::optional<int> NumberAt(std::string_view text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    // from_chars accepts a minus but no plus, so `start` steps over "+" and keeps "-".
    size_t start = at;
    if (at < text.size() && text[at] == '+') {
        start = ++at;
    } else if (at < text.size() && text[at] == '-') {
        ++at;
    }
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + at, value);
    // Fails without digits, as in "+-5", and on overflow, as in "2147483648".
    if (error != std::errc() || end != text.data() + at) return std::nullopt;
    return value;
}

}  // namespace

TwainLibraryInformation ReadTwainLibraryInformation(const std::string& file) {
    return {.version = InformationText(file, "Version"),
            .create = InformationText(file, "Create"),
            .target = InformationText(file, "Target"),
            .os = InformationText(file, "OS")};
}

std::optional<std::array<int, 4>> ParseVersion(std::string_view version) {
    std::array<int, 4> numbers{};
    size_t at = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // The dot must follow the digits directly: "1. 2.3.4" passes, "1 .2.3.4" does not.
            if (at >= version.size() || version[at] != '.') return std::nullopt;
            ++at;
        }
        const std::optional<int> number = NumberAt(version, at);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

std::string VersionText(std::string_view version) {
    const std::optional<std::array<int, 4>> numbers = ParseVersion(version);
    if (!numbers) return "v.X.X.X.X";
    return "v. " + std::to_string((*numbers)[2]);
}

}  // namespace scanfront
