// The user at the other end of a connected local socket, as the kernel
// vouches for it.
#pragma once

#include <sys/types.h>

#include <optional>

namespace twainport {

std::optional<uid_t> PeerUser(int socket);

}  // namespace twainport
