#include "twaindsm/source_list.h"

#include <algorithm>
#include <map>

#include "platform/utf8.h"

namespace twaindsm {
namespace {

// A product name holds 33 bytes and its terminator.
constexpr std::size_t kNameBytes = 33;

std::string Cut(std::string_view text) {
    return std::string(platform::CutToBytes(text, kNameBytes));
}

// The base name for the n-th device of that name (n from 1), cut so that the
// suffix always fits.
std::string Numbered(const std::string& base, int n) {
    if (n == 1) return Cut(base);
    const std::string suffix = " #" + std::to_string(n);
    return std::string(platform::CutToBytes(base, kNameBytes - suffix.size())) + suffix;
}

}  // namespace

std::vector<Source> MakeSources(const std::vector<SaneDeviceName>& devices) {
    std::vector<Source> sources;
    std::map<std::string, int> seen;
    for (const SaneDeviceName& device : devices) {
        const std::string base = Cut(device.vendor + " " + device.model);
        const int n = ++seen[base];
        sources.push_back({static_cast<unsigned int>(sources.size() + 1), device.name,
                           Numbered(base, n), Cut(device.vendor), Cut(device.type)});
    }
    return sources;
}

std::optional<Source> FindSource(const std::vector<Source>& sources,
                                 const std::string& productName) {
    const auto found = std::find_if(sources.begin(), sources.end(), [&](const Source& source) {
        return source.productName == productName;
    });
    if (found == sources.end()) return std::nullopt;
    return *found;
}

}  // namespace twaindsm
