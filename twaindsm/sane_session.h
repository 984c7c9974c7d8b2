// The SANE library initialised for as long as the object lives (sane_init
// and sane_exit), and the snapshot of its device list.
#pragma once

#include <vector>

#include "twaindsm/source_list.h"

namespace twaindsm {

class SaneSession {
public:
    SaneSession();
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    // False when sane_init failed; the object then does nothing.
    bool ok() const { return ok_; }

    // The devices SANE lists now, local and remote.
    std::vector<SaneDeviceName> Devices() const;

private:
    bool ok_ = false;
};

}  // namespace twaindsm
