// The sources the manager offers: one per SANE device, named "vendor model"
// within the protocol's 33 bytes, the same name a second time suffixed " #2",
// " #3", and so on. Built from a snapshot of the device list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace twaindsm {

struct SaneDeviceName {
    std::string name;  // the SANE device name sane_open takes
    std::string vendor;
    std::string model;
    std::string type;
};

struct Source {
    unsigned int id;  // 1, 2, ... in the device list's order
    std::string saneName;
    std::string productName;
    std::string manufacturer;
    std::string productFamily;
};

// The sources for the devices, in their order.
std::vector<Source> MakeSources(const std::vector<SaneDeviceName>& devices);

// The source named `productName`; none when no source has that name.
std::optional<Source> FindSource(const std::vector<Source>& sources,
                                 const std::string& productName);

}  // namespace twaindsm
