// The endpoints of the application's widgets: a live widget gets one
// WindowEndpoint child, which answers for it while it lives.
#pragma once

#include "twainport/window_endpoints.h"

namespace twainport {

class QtWindowEndpoints final : public WindowEndpoints {
public:
    std::uint32_t Open(void* window) override;
    EndpointAnswer Post(std::uint32_t id, std::int64_t wParam, std::int64_t lParam) override;
};

}  // namespace twainport
