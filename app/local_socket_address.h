// The address of a local (AF_UNIX) socket at a path.
#pragma once

#include <sys/un.h>

#include <string>

inline bool FitsAnAddress(const std::string& path) {
    return path.size() < sizeof(sockaddr_un::sun_path);
}

// `path` must fit (FitsAnAddress).
inline sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    return address;
}
