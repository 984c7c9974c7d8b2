// How the hot button reaches main windows: a window that a process registers
// gets an endpoint, whose id is kept in the settings file; another process
// posts to that id. The Qt form (QtWindowEndpoints) opens endpoints for the
// application's widgets; tests install their own.
#pragma once

#include <cstdint>

#include "twainport/hot_scan_post.h"

namespace twainport {

class WindowEndpoints {
public:
    virtual ~WindowEndpoints() = default;
    // The id of the window's endpoint, opened when it has none yet; 0 when
    // the handle names no window or no endpoint can be opened.
    virtual std::uint32_t Open(void* window) = 0;
    // Posts the hot-button message to the window of endpoint `id`.
    virtual EndpointAnswer Post(std::uint32_t id, std::int64_t wParam, std::int64_t lParam) = 0;
};

}  // namespace twainport
