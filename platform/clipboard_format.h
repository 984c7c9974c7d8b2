// The clipboard format the program copies its documents in, between its own
// windows and its running instances: a MIME type of its own.
#pragma once

namespace platform {

inline constexpr const char* kFilingClipboardMimeType = "application/x-kvtfiling3cbformat";

}  // namespace platform
