// One opened SANE device (sane_open until the object goes, which cancels a
// scan in progress and closes the device).
#pragma once

#include <memory>
#include <string>

namespace twaindsm {

class SaneDevice {
public:
    // The device opened; null when SANE refuses it.
    static std::unique_ptr<SaneDevice> Open(const std::string& saneName);
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

private:
    explicit SaneDevice(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace twaindsm
