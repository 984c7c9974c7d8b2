#include "twaindsm/sane_device.h"

#include <sane/sane.h>

namespace twaindsm {

std::unique_ptr<SaneDevice> SaneDevice::Open(const std::string& saneName) {
    SANE_Handle handle = nullptr;
    if (sane_open(saneName.c_str(), &handle) != SANE_STATUS_GOOD || handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SaneDevice>(new SaneDevice(handle));
}

SaneDevice::~SaneDevice() {
    sane_cancel(handle_);
    sane_close(handle_);
}

}  // namespace twaindsm
