// The wait for the source's word while it is enabled: a local event loop
// that keeps the application's windows alive and asks the manager on every
// turn whether the source has an event.
#pragma once

#include "twainport/twain_connection.h"

namespace twainport {

enum class SourceEvent {
    TransferReady,
    CloseRequested,
    Quit,  // the application quit (or has no event loop) during the wait
};

SourceEvent WaitForSourceEvent(TwainConnection& connection);

}  // namespace twainport
