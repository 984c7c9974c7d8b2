// The scans of an enabled source: each page started with sane_start and
// announced through the source's event queue (ready to transfer, or a close
// request when the feeder is empty or the scan was cancelled), its image
// info, its strips and its native image, and the next sheet of the feeder.
// Owned by the manager while the source is open.
#pragma once

#include <deque>
#include <optional>

#include "twaindsm/negotiation.h"
#include "twaindsm/page_reader.h"
#include "twaindsm/scan_settings.h"

namespace twaindsm {

class SourceTransfer {
public:
    SourceTransfer(SaneDevice& device, ScanSettings& settings, Negotiation& negotiation)
        : device_(device), settings_(settings), negotiation_(negotiation) {}

    // Starts a batch of pages with its first: an event follows (ready, or a close request); a
    // failure when the device broke down.
    Answer StartPage();
    // The next event for the application, taken from the queue.
    std::optional<TW_UINT16> NextEvent();
    void QueueCloseRequest() { events_.push_back(MSG_CLOSEDSREQ); }

    Answer ImageInfo(TW_IMAGEINFO& info) const;
    Answer SetupMemory(TW_SETUPMEMXFER& setup) const;
    // One strip: TWRC_SUCCESS while rows remain, TWRC_XFERDONE with the last.
    Answer Strip(TW_IMAGEMEMXFER& strip);
    // The whole page as a packed DIB (TWRC_XFERDONE).
    Answer Native(TW_HANDLE& image);
    // Ends the page; the transfers still pending (0xFFFF: another sheet is
    // ready, 0: none).
    TW_UINT16 EndPage();
    // Drops the page and any scan in progress.
    void Stop();

private:
    // The page of the scan just started; false when it cannot be delivered.
    bool BeginPage();
    // Lets the page go, keeping its room for the next.
    void DropPage();
    // The status of a page's reading as a return code.
    Answer Finished(ScanStatus status) const;

    SaneDevice& device_;
    ScanSettings& settings_;
    Negotiation& negotiation_;
    std::deque<TW_UINT16> events_;
    std::optional<PageReader> page_;
    std::vector<std::uint8_t> room_;  // a page's rows, kept from page to page
    double dpi_ = 0;                  // read at the start: options may not be read while scanning
    int pagesDone_ = 0;
};

}  // namespace twaindsm
