// Posting the hot-button message to a main window of another process (or of
// this one) through the window's endpoint: one request on its socket, and
// the endpoint's answer, each waited for a bounded time. Only an endpoint of
// the expected user is spoken to.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>

namespace twainport {

enum class EndpointAnswer {
    Delivered,       // the window got the message
    WindowDisabled,  // the endpoint answered, its window takes nothing now
    NoAnswer,        // no endpoint of that id and user answered
};

// `user`: whom the endpoint must belong to, this process's user unless said.
EndpointAnswer PostHotScanMessage(std::uint32_t id, std::int64_t wParam, std::int64_t lParam,
                                  uid_t user = ::getuid());

}  // namespace twainport
