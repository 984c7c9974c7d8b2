// Reading one page from the open source: enabling it as the flags and the
// current test state say, waiting for its event, and the transfer.
#pragma once

#include "twainport/read_result.h"
#include "twainport/transfer_progress.h"
#include "twainport/twain_connection.h"

namespace twainport {

// The page goes into *dib (a block of platform/global_block.h).
ReadResult ReadTwain(TwainConnection& connection, void* preview, void** dib, unsigned flags,
                     TransferProgress& progress);

}  // namespace twainport
