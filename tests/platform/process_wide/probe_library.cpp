/*
 * Each function only forwards to the platform call from inside this module, so a test can compare
 * the result with the program's own.
 */
#include "tests/platform/process_wide/probe_library.h"

#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/registered_messages.h"

extern "C" {

void ProbeWarn(const char* text) {
    platform::Warn(text, "probe");
}

int ProbePrivateMessageType() {
    return platform::PrivateMessageEvent::EventType();
}

int ProbeRegisteredMessage(const char* name) {
    return platform::RegisterMessageName(name);
}
}
