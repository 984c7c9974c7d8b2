// The connection's entry points that open, list and close: the behaviour of
// the exports of the same names, on a given connection (the exports pass
// the process's one connection). Window handles are QWidget* as void*,
// blocks those of platform/global_block.h.
#pragma once

#include "twainport/twain_connection.h"

namespace twainport {

// The product names of the manager's sources in a new 6400-byte block, each
// NUL-terminated, an empty name last, at most 115; the count, or -1 (and no
// block) on failure.
int GetTwainSource(TwainConnection& connection, void* parent, void** list);

// Opens the manager and the named source (empty: the manager's default); 1,
// or 0 when refused or failed, with nothing left open by this call.
int OpenTwain(TwainConnection& connection, void* parent, const char* source);

// Closes whatever is open, each step tried also when the one before it
// failed; the flags keep what the manager still holds open. Always 1.
int CloseTwain(TwainConnection& connection);

// Ends the pending transfers; with `pendingOnly` 0 also disables the source.
int AbortTwain(TwainConnection& connection, int pendingOnly);

// Makes the window the parent (and the source's user interface off) when it
// is one; whether it is.
int SetParentHwndForSpecialDriver(TwainConnection& connection, void* window);

}  // namespace twainport
