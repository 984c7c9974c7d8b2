// The messages of the TWAIN library: a compiled-in table of texts by number,
// shown through the process's prompter with the caption "ｽｷｬﾝ", the warning
// icon and the main window raised first.
#pragma once

#include <string>

namespace twainport {

enum class TwainMessage {
    NoMemory = 1,
    NoManager = 3,
    NoAccess = 4,
    NoImageInfo = 7,
    TransferFailed = 8,
    NotConnected = 12,
    EndTransferFailed = 15,
    UnknownError = 17,
    ColourImageFailed = 100,
    ImageFailed = 101,
};

// Shows the message; a number without a text shows the unknown-error text
// with the critical icon.
void ShowTwainMessage(TwainMessage message);

// Shows a text built by the library the same way.
void ShowTwainWarning(const std::string& text);

}  // namespace twainport
