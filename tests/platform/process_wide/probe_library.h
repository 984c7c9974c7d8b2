// A small shared library of the tests that reaches the process's prompter,
// private-message event type and registered message names from inside another module, as the
// scanner libraries do.
#pragma once

#define PROBE_API __attribute__((visibility("default")))

extern "C" {

// Shows `text` as a warning through the current prompter.
PROBE_API void ProbeWarn(const char* text);

// The event type of private messages as this module sees it.
PROBE_API int ProbePrivateMessageType();

// The number of a registered message name as this module sees it.
PROBE_API int ProbeRegisteredMessage(const char* name);
}
