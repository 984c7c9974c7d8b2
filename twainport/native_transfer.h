// The native transfer of one page: the source's own packed DIB, refused
// when compressed or of a refused type, given the resolution and the row
// order asked for.
#pragma once

#include "twainport/read_result.h"
#include "twainport/twain_connection.h"

namespace twainport {

// Runs with the transfer ready (transferPending set). Any failure resets or
// ends the pending transfer.
ReadResult NativeTransfer(TwainConnection& connection, void** dib, unsigned flags);

}  // namespace twainport
