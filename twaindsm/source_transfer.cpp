/*
 * Runs the transfer of scanned pages, from starting the device to handing over rows. StartPage
 * begins a page and queues an event that NextEvent delivers; the image then leaves through Strip,
 * in pieces, or Native, as one block. EndPage closes the page and may start the next from the
 * feeder, while Stop abandons everything. These calls share page_, whose absence makes the image
 * calls fail with a sequence error, and room_, the row storage passed from one page to the next.
 */
#include "twaindsm/source_transfer.h"

#include <algorithm>

#include "twaindsm/packed_dib_block.h"
#include "twainport/capability_containers.h"

namespace twaindsm {
namespace {

constexpr std::size_t kPreferredBytes = 64 * 1024;
constexpr std::size_t kMaximumBytes = 1024 * 1024;
constexpr TW_UINT16 kMorePending = 0xFFFF;

// Whole rows near `bytes`, at least one.
TW_UINT32 WholeRows(std::size_t rowBytes, std::size_t bytes) {
    // Rows of 2550 bytes in 65536 give 25 rows, 63750 bytes; a row longer than the limit still
    // counts as one.
    return static_cast<TW_UINT32>(std::max<std::size_t>(1, bytes / rowBytes) * rowBytes);
}

}  // namespace

Answer SourceTransfer::StartPage() {
    DropPage();
    pagesDone_ = 0;
    // Taken once here and used for the later pages of the same run as well.
    dpi_ = settings_.Resolution().value_or(0);
    switch (device_.Start()) {
        case ScanStatus::Good:
            break;
        // An empty feeder or a cancelled start is not reported as a failure: no page is announced,
        // and a close request is queued instead.
        case ScanStatus::NoDocuments:
        case ScanStatus::Cancelled:
            device_.Cancel();
            QueueCloseRequest();
            return {};
        default:
            device_.Cancel();
            return {TWRC_FAILURE, TWCC_OPERATIONERROR};
    }
    if (!BeginPage()) {
        device_.Cancel();
        return {TWRC_FAILURE, TWCC_OPERATIONERROR};
    }
    events_.push_back(MSG_XFERREADY);
    return {};
}

bool SourceTransfer::BeginPage() {
    // The storage moves into the reader, and DropPage takes it back, so DropPage has to run before
    // the next page begins.
    page_ = PageReader::Begin(device_, std::move(room_));
    return page_.has_value();
}

void SourceTransfer::DropPage() {
    if (page_) room_ = page_->ReleaseRows();
    page_.reset();
}

std::optional<TW_UINT16> SourceTransfer::NextEvent() {
    if (events_.empty()) return std::nullopt;
    const TW_UINT16 event = events_.front();
    events_.pop_front();
    return event;
}

Answer SourceTransfer::ImageInfo(TW_IMAGEINFO& info) const {
    if (!page_) return {TWRC_FAILURE, TWCC_SEQERROR};
    const PageFormat& format = page_->format();
    // The resolution is kept in dots per inch and converted to the negotiated unit only for the
    // answer.
    const TW_FIX32 resolution = twainport::ToFix32(negotiation_.ResolutionToUnits(dpi_));
    info = {};
    info.XResolution = resolution;
    info.YResolution = resolution;
    info.ImageWidth = format.width;
    info.ImageLength = format.lines;
    info.SamplesPerPixel = format.pixelType == TWPT_RGB ? 3 : 1;
    for (int i = 0; i < info.SamplesPerPixel; ++i) {
        info.BitsPerSample[i] = static_cast<TW_INT16>(format.pixelType == TWPT_BW ? 1 : 8);
    }
    info.BitsPerPixel = static_cast<TW_INT16>(format.bitsPerPixel);
    info.Planar = 0;
    info.PixelType = format.pixelType;
    info.Compression = TWCP_NONE;
    return {};
}

Answer SourceTransfer::SetupMemory(TW_SETUPMEMXFER& setup) const {
    if (!page_) return {TWRC_FAILURE, TWCC_SEQERROR};
    const std::size_t rowBytes = page_->format().rowBytes;
    setup = {static_cast<TW_UINT32>(rowBytes), WholeRows(rowBytes, kMaximumBytes),
             WholeRows(rowBytes, kPreferredBytes)};
    return {};
}

Answer SourceTransfer::Strip(TW_IMAGEMEMXFER& strip) {
    if (!page_) return {TWRC_FAILURE, TWCC_SEQERROR};
    const PageFormat& format = page_->format();
    // Only whole rows are delivered: a 10000-byte buffer with rows of 2550 takes 3. No memory, or
    // less than one row, is a bad value.
    const std::size_t rows =
        strip.Memory.TheMem == nullptr ? 0 : strip.Memory.Length / format.rowBytes;
    if (rows == 0) return {TWRC_FAILURE, TWCC_BADVALUE};
    const ScanStatus status = page_->Fill(rows);
    if (status != ScanStatus::Good && status != ScanStatus::Eof) return Finished(status);
    // Read before Take moves the count on, as it is the offset of this strip's first row.
    const TW_UINT32 first = static_cast<TW_UINT32>(page_->RowsTaken());
    const std::size_t taken = page_->Take(static_cast<std::uint8_t*>(strip.Memory.TheMem), rows);
    strip.Compression = TWCP_NONE;
    strip.BytesPerRow = static_cast<TW_UINT32>(format.rowBytes);
    strip.Columns = static_cast<TW_UINT32>(format.width);
    strip.Rows = static_cast<TW_UINT32>(taken);
    strip.XOffset = 0;
    strip.YOffset = first;
    strip.BytesWritten = static_cast<TW_UINT32>(taken * format.rowBytes);
    // The scan may have ended while rows still wait in the reader, so both conditions are needed
    // before the transfer is called done.
    const bool last = page_->Complete() && page_->RowsTaken() == page_->RowsRead();
    return {last ? TW_UINT16{TWRC_XFERDONE} : TW_UINT16{TWRC_SUCCESS}, TWCC_SUCCESS};
}

Answer SourceTransfer::Native(TW_HANDLE& image) {
    // A page begun by strips goes on by strips.
    if (!page_ || page_->RowsTaken() > 0) return {TWRC_FAILURE, TWCC_SEQERROR};
    // Asks for more rows than a page can have, so only the end of the page counts as success.
    const ScanStatus status = page_->Fill(SIZE_MAX);
    if (status != ScanStatus::Eof) return Finished(status);
    image = PackedDibBlock(*page_, dpi_);
    if (image == nullptr) return {TWRC_FAILURE, TWCC_LOWMEMORY};
    return {TWRC_XFERDONE, TWCC_SUCCESS};
}

Answer SourceTransfer::Finished(ScanStatus status) const {
    if (status == ScanStatus::Cancelled) return {TWRC_CANCEL, TWCC_SUCCESS};
    return {TWRC_FAILURE, TWCC_OPERATIONERROR};
}

TW_UINT16 SourceTransfer::EndPage() {
    // Must be read before DropPage clears the page.
    const bool whole = page_ && page_->Complete();
    DropPage();
    ++pagesDone_;
    const TW_INT16 wanted = negotiation_.transferCount();
    // A negative count means no limit. With 2 wanted, the first page leaves pagesDone_ at 1 and
    // goes on; the second makes it 2 and ends the run. A page given up early also ends it.
    if (whole && settings_.FeederEnabled() && (wanted < 0 || pagesDone_ < wanted)) {
        if (device_.Start() == ScanStatus::Good && BeginPage()) return kMorePending;
    }
    device_.Cancel();
    return 0;
}

void SourceTransfer::Stop() {
    DropPage();
    // Events not yet fetched are dropped too, so no ready message outlives its page.
    events_.clear();
    device_.Cancel();
}

}  // namespace twaindsm
