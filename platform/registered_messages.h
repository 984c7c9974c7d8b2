// Registered messages: a name that several modules agree on gets one message
// number for the whole process, the same in the program and in every shared
// library it loads (the registry lives in libmb_process_wide.so). The numbers
// are carried by the private-message event (platform/private_messages.h).
#pragma once

#include <string_view>

namespace platform {

// The first and last numbers registered names get; no private message of
// the program's table lies in between.
inline constexpr int kFirstRegisteredMessage = 0xC000;
inline constexpr int kLastRegisteredMessage = 0xFFFF;

// The name's number: the same for every call with that name (names compared
// ignoring ASCII case), a new one for a name not seen before. 0 for an empty
// name or when every number is taken.
int RegisterMessageName(std::string_view name);

}  // namespace platform
