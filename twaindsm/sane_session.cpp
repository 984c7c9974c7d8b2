/*
 * Starts the SANE library for the object's lifetime and copies its device list into plain strings,
 * calling sane_exit only after a sane_init that succeeded.
 */
#include "twaindsm/sane_session.h"

#include <sane/sane.h>

namespace twaindsm {
namespace {

std::string Text(SANE_String_Const text) {
    return text != nullptr ? text : "";
}

}  // namespace

SaneSession::SaneSession() {
    ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
}

SaneSession::~SaneSession() {
    if (ok_) sane_exit();
}

std::vector<SaneDeviceName> SaneSession::Devices() const {
    std::vector<SaneDeviceName> devices;
    const SANE_Device** list = nullptr;
    if (!ok_ || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || list == nullptr) {
        return devices;
    }
    // A null pointer ends the list; SANE owns these strings only until the next listing, hence the
    // copies.
    for (; *list != nullptr; ++list) {
        const SANE_Device& device = **list;
        devices.push_back(
            {Text(device.name), Text(device.vendor), Text(device.model), Text(device.type)});
    }
    return devices;
}

}  // namespace twaindsm
