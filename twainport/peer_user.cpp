/*
 * Reads SO_PEERCRED, whose credentials date from when the connection was made; a failed or short
 * answer gives nullopt.
 */
#include "twainport/peer_user.h"

#include <sys/socket.h>

namespace twainport {

std::optional<uid_t> PeerUser(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

}  // namespace twainport
