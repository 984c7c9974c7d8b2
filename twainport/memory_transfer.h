// The buffered transfer of one page: strips of rows copied into a packed
// DIB in the caller's block, sized by the image information and limited by
// the remembered layout.
#pragma once

#include "twainport/read_result.h"
#include "twainport/transfer_progress.h"
#include "twainport/twain_connection.h"

namespace twainport {

// Runs with the transfer ready (transferPending set). Any exit resets or
// ends the pending transfer; a block allocated here is freed on failure.
ReadResult MemoryTransfer(TwainConnection& connection, void** dib, unsigned flags,
                          TransferProgress& progress);

}  // namespace twainport
