/*
 * Receives a scanned page strip by strip in a buffer of its own and assembles it as a packed DIB
 * in the caller's block. Run has Prepare settle size, colours and inversion from the image
 * information, reserves memory, then loops: each strip received is copied at rowsDone_, which then
 * advances. Header and colour table are written last, in Done, when the height is final. Leaving
 * before that frees a block allocated here. The row address depends on block_, colours_ and page_
 * together, so Rows works it out anew for each use.
 */
#include "twainport/memory_transfer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/global_block.h"
#include "twainport/capability_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/dib_block.h"
#include "twainport/image_info.h"
#include "twainport/strip_copy.h"
#include "twainport/twain_messages.h"
#include "twainport/twain_test_state.h"

namespace twainport {
namespace {

// A page of unknown length starts with this many rows and grows, without a
// layout, up to the limit.
constexpr std::int64_t kUnknownLengthStart = 1024;
constexpr std::int64_t kUnknownLengthLimit = 32768;
// No page block grows beyond this.
constexpr std::uint64_t kLargestDib = 1ull << 30;
constexpr int kProgressSteps = 16;

// The page's size as far as it is known before the strips come.
struct PageSize {
    DibShape shape;
    std::int64_t rowLimit = 0;  // rows kept at most
    bool lengthKnown = true;
};

struct Resolution {
    double xDpi = 0;
    double yDpi = 0;
    int xPixelsPerMetre = 0;
    int yPixelsPerMetre = 0;
};

// Resolutions in dots per inch; centimetre values that are whole hundreds
// are taken as dots per inch, as some sources report them.
std::optional<Resolution> ResolutionOf(const TW_IMAGEINFO& info, std::optional<TW_UINT16> units) {
    const double x = FromFix32(info.XResolution);
    const double y = FromFix32(info.YResolution);
    // Only the horizontal value's whole part decides for both axes: 300 per centimetre is read as
    // 300 dpi, while 118 is converted below.
    const bool asInches =
        units == TWUN_INCHES || (units == TWUN_CENTIMETERS && info.XResolution.Whole % 100 == 0);
    if (asInches) {
        return Resolution{x, y, PixelsPerMetre(x, TWUN_INCHES), PixelsPerMetre(y, TWUN_INCHES)};
    }
    if (units == TWUN_CENTIMETERS) {
        // Adding 0.5 and truncating rounds to whole dots per inch: 118 * 2.54 = 299.72 becomes
        // 300.
        return Resolution{std::trunc(x * 2.54 + 0.5), std::trunc(y * 2.54 + 0.5),
                          PixelsPerMetre(x, TWUN_CENTIMETERS), PixelsPerMetre(y, TWUN_CENTIMETERS)};
    }
    return std::nullopt;
}

// Without readable units the limits are the image's own width and length.
PageSize SizeOf(const TW_IMAGEINFO& info, std::optional<TW_UINT16> units,
                const LayoutRect& layout) {
    PageSize page;
    page.lengthKnown = info.ImageLength >= 0;
    const std::optional<Resolution> resolution = ResolutionOf(info, units);
    std::int64_t widthLimit = info.ImageWidth;
    std::int64_t heightLimit = page.lengthKnown ? info.ImageLength : kUnknownLengthLimit;
    const std::int64_t layoutWidth = std::int64_t{layout.right} - layout.left;
    const std::int64_t layoutHeight = std::int64_t{layout.bottom} - layout.top;
    if (resolution) {
        page.shape.xPixelsPerMetre = resolution->xPixelsPerMetre;
        page.shape.yPixelsPerMetre = resolution->yPixelsPerMetre;
        if (layoutWidth > 0) {
            // Rounds to a multiple of 32 that leaves 10 to 41 pixels beyond the layout. A width of
            // 2100 at 300 dpi is 2480 pixels; 2480 + 41 = 2521, and 2521 / 32 * 32 = 2496.
            widthLimit =
                (41 + static_cast<std::int64_t>(layoutWidth * resolution->xDpi / 254)) / 32 * 32;
        }
        if (layoutHeight > 0) {
            // Ten rows of slack: a height of 2970 at 300 dpi is 3507 rows, so the limit is 3517.
            heightLimit = 10 + static_cast<std::int64_t>(layoutHeight * resolution->yDpi / 254);
        }
    }
    page.shape.width =
        static_cast<std::int32_t>(std::min<std::int64_t>(info.ImageWidth, widthLimit));
    page.rowLimit =
        page.lengthKnown ? std::min<std::int64_t>(info.ImageLength, heightLimit) : heightLimit;
    // With a layout height the full limit is reserved at once, even for an unknown length, and
    // Grow then finds nothing to enlarge.
    const bool layoutHeightUsed = resolution && layoutHeight > 0;
    page.shape.height = static_cast<std::int32_t>(
        page.lengthKnown || layoutHeightUsed ? page.rowLimit
                                             : std::min(kUnknownLengthStart, page.rowLimit));
    page.shape.bitsPerPixel = info.BitsPerPixel;
    return page;
}

void AddColour(std::vector<std::uint8_t>& table, std::uint8_t red, std::uint8_t green,
               std::uint8_t blue) {
    // DIB colour entries are stored blue, green, red and a zero byte.
    table.insert(table.end(), {blue, green, red, 0});
}

std::vector<std::uint8_t> GreyRamp(bool descending) {
    std::vector<std::uint8_t> table;
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<std::uint8_t>(descending ? 255 - i : i);
        AddColour(table, grey, grey, grey);
    }
    return table;
}

std::vector<std::uint8_t> ColourTableOf(TwainConnection& connection, TW_INT16 pixelType) {
    std::vector<std::uint8_t> table;
    switch (pixelType) {
        case TWPT_BW:
            // Entry 0 is white and entry 1 black, as in the descending ramp of grey pages. The
            // rows must therefore use 0 for white, which InvertsData sees to.
            AddColour(table, 255, 255, 255);
            AddColour(table, 0, 0, 0);
            return table;
        case TWPT_GRAY:
            return GreyRamp(true);
        case TWPT_PALETTE: {
            auto palette = std::make_unique<TW_PALETTE8>();
            if (connection.CallSource(DG_IMAGE, DAT_PALETTE8, MSG_GET, palette.get()) !=
                    TWRC_SUCCESS ||
                palette->NumColors == 0 || palette->NumColors > 256) {
                // The count check also keeps the loop below within the 256 entries of Colors. This
                // ramp ascends, with 0 as black, because palette rows are not inverted.
                return GreyRamp(false);
            }
            for (int i = 0; i < palette->NumColors; ++i) {
                const TW_ELEMENT8& c = palette->Colors[i];
                AddColour(table, c.Channel1, c.Channel2, c.Channel3);
            }
            return table;
        }
        default:
            return table;
    }
}

// Whether the rows are to be inverted: the pixel flavour against the
// source's polarity for black-and-white and grey data.
bool InvertsData(TwainConnection& connection, TW_INT16 pixelType) {
    std::uint32_t polarityBit = 0;
    if (pixelType == TWPT_BW) polarityBit = kBlackAndWhiteInverted;
    if (pixelType == TWPT_GRAY) polarityBit = kGreyInverted;
    if (polarityBit == 0) return false;
    const bool inverted = (CurrentTestState().polarity & polarityBit) != 0;
    const auto flavour = GetCurrentCapability(connection, ICAP_PIXELFLAVOR);
    // Chocolate data has 0 as black and must be inverted to fit the colour tables; vanilla has 0
    // as white and fits already. A set polarity bit reverses both answers. An unreadable flavour
    // counts as chocolate.
    return flavour == TWPF_VANILLA ? inverted : !inverted;
}

// The page block: the caller's, grown when too small, or a new one that is
// freed again unless the page is handed over.
class PageBlock {
public:
    PageBlock(void** dib) : dib_(dib) {}
    ~PageBlock() {
        // A block the caller brought stays the caller's, even when it was grown here and the
        // transfer failed.
        if (!allocatedHere_ || keep_) return;
        GlobalBlockFree(*dib_);
        *dib_ = nullptr;
    }
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    bool Reserve(std::uint64_t size) {
        if (size > kLargestDib) return false;
        if (*dib_ == nullptr) {
            *dib_ = GlobalBlockAlloc(size);
            allocatedHere_ = *dib_ != nullptr;
            return allocatedHere_;
        }
        // A block that is large enough keeps its size, so it may be longer than the page it ends
        // up holding.
        return GlobalBlockSize(*dib_) >= size || GlobalBlockResize(*dib_, size) != 0;
    }
    // Fetched at each call instead of being stored, so that a resize which moves the data leaves
    // no stale pointer behind.
    std::uint8_t* bytes() const { return static_cast<std::uint8_t*>(GlobalBlockData(*dib_)); }
    void Keep() { keep_ = true; }

private:
    // Points at the caller's own variable, which must outlive the transfer: a new block is stored
    // there at once and cleared again on failure.
    void** dib_;
    bool allocatedHere_ = false;
    bool keep_ = false;
};

class Transfer {
public:
    Transfer(TwainConnection& connection, void** dib, unsigned flags, TransferProgress& progress)
        : connection_(connection), block_(dib), flags_(flags), progress_(progress) {}
    ReadResult Run();

private:
    ReadResult Refuse(TwainMessage message);
    ReadResult Fail(TwainMessage message);
    ReadResult EndWith(ReadResult result);
    bool Prepare(const TW_IMAGEINFO& info);
    bool Grow(std::uint64_t rows);
    void Copy(const TW_IMAGEMEMXFER& strip);
    void StepProgress();
    ReadResult Done();
    DibRows Rows() const;

    TwainConnection& connection_;
    PageBlock block_;
    unsigned flags_;
    TransferProgress& progress_;
    PageSize page_;
    std::vector<std::uint8_t> colours_;
    bool invert_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;
    TW_UINT32 bufferSize_ = 0;
    bool progressShown_ = false;
    // Rows received so far, counted even past the row limit; it can therefore exceed the page's
    // height.
    std::uint64_t rowsDone_ = 0;
    int steps_ = 0;
    int strips_ = 0;
};

ReadResult Transfer::EndWith(ReadResult result) {
    connection_.EndTransfer();
    if (progressShown_) progress_.Close();
    return result;
}

// A failure before any data came: the transfer is dropped.
ReadResult Transfer::Refuse(TwainMessage message) {
    connection_.ResetTransfer();
    ShowTwainMessage(message);
    return ReadResult::Failed;
}

ReadResult Transfer::Fail(TwainMessage message) {
    if (progressShown_) progress_.Close();
    // Cleared so that EndWith does not close the progress a second time; closing comes first so
    // that the message is not shown beside it.
    progressShown_ = false;
    ShowTwainMessage(message);
    return EndWith(ReadResult::Failed);
}

DibRows Transfer::Rows() const {
    const DibShape& shape = page_.shape;
    // A black-and-white table of 8 bytes puts the rows at byte 48, a 256-entry one at 1064. A page
    // of unknown length is filled from the top whatever order was asked for: bottom-up positions
    // count from the last row, so each growth would displace the rows already stored. Done turns
    // the page over afterwards.
    return {block_.bytes() + kDibHeaderSize + colours_.size(),
            DibStrideOf(static_cast<std::uint64_t>(shape.width), shape.bitsPerPixel),
            static_cast<std::uint32_t>(shape.height),
            static_cast<std::uint32_t>(shape.width),
            shape.bitsPerPixel,
            (flags_ & kReadTopDown) != 0 || !page_.lengthKnown,
            invert_};
}

bool Transfer::Prepare(const TW_IMAGEINFO& info) {
    page_ = SizeOf(info, CurrentUnits(connection_), connection_.rememberedLayout);
    const int bits = page_.shape.bitsPerPixel;
    // A length of -1 is the one negative value taken as unknown; other negative ones are refused,
    // as are depths outside the four listed.
    if (page_.shape.width <= 0 || info.ImageLength < -1 ||
        (bits != 1 && bits != 8 && bits != 16 && bits != 24)) {
        return false;
    }
    colours_ = ColourTableOf(connection_, info.PixelType);
    page_.shape.colours = static_cast<std::uint32_t>(colours_.size() / 4);
    invert_ = InvertsData(connection_, info.PixelType);
    return true;
}

// Gives a page of unknown length room for `rows` rows, within its limit.
bool Transfer::Grow(std::uint64_t rows) {
    // Rows beyond the limit are not an error: the request is cut to the limit and still succeeds.
    const auto wanted = static_cast<std::int64_t>(std::min<std::uint64_t>(rows, page_.rowLimit));
    if (wanted <= page_.shape.height) return true;
    DibShape grown = page_.shape;
    // Doubling keeps short strips from causing a resize each time. With 1024 rows and 1100 wanted
    // the page grows to 2048, and at the limit of 32768 it stops.
    grown.height = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(wanted, 2 * std::int64_t{grown.height}), page_.rowLimit));
    if (!block_.Reserve(DibSizeOf(grown))) return false;
    // The new height is taken over only after the block has room for it, so page_ does not
    // describe rows that were not reserved.
    page_.shape = grown;
    return true;
}

void Transfer::Copy(const TW_IMAGEMEMXFER& strip) {
    // The protocol's structures are packed: their fields are read by value.
    const TW_UINT32 bytesWritten = strip.BytesWritten;
    const TW_UINT32 rows = strip.Rows;
    // The source's byte count is capped at the buffer's size, so that the copy does not read past
    // its end.
    const std::size_t written = std::min(bytesWritten, bufferSize_);
    const DibRows page = Rows();
    CopyStrip(page, {buffer_.get(), written, strip.BytesPerRow, rows}, rowsDone_);
    // A strip that begins below the kept rows has nothing to draw.
    if (rowsDone_ < page.height) {
        progress_.DrawStrip(connection_.preview,
                            {page, colours_.data(), colours_.size() / 4, rowsDone_, rows,
                             (flags_ & kReadRowExactPreview) != 0});
    }
    rowsDone_ += rows;
}

void Transfer::StepProgress() {
    if (!progressShown_) return;
    // With 3300 rows a step is due every 220: the first at once, as steps_ is 0, the sixteenth at
    // row 3300. A strip brings at most one step, so after a tall strip the following ones catch
    // up. When an unknown length grows, the distance grows with it.
    const std::uint64_t rowsPerStep = static_cast<std::uint64_t>(page_.shape.height) / 15;
    if (rowsDone_ >= rowsPerStep * static_cast<std::uint64_t>(steps_)) {
        progress_.Step();
        ++steps_;
    }
}

// The page complete: a page of unknown length gets the rows received, in
// the order asked for.
ReadResult Transfer::Done() {
    if (!page_.lengthKnown) {
        const std::uint64_t stride =
            DibStrideOf(static_cast<std::uint64_t>(page_.shape.width), page_.shape.bitsPerPixel);
        // Drops the reserve left by doubling: 1500 rows received in a page of 2048 give a height
        // of 1500. This must precede the flip, which would otherwise bring the unused rows to the
        // front.
        page_.shape.height = static_cast<std::int32_t>(
            std::min<std::uint64_t>(rowsDone_, static_cast<std::uint64_t>(page_.shape.height)));
        if ((flags_ & kReadTopDown) == 0) {
            FlipRows(Rows().bits, stride, static_cast<std::uint64_t>(page_.shape.height));
        }
    }
    WriteDibHeader(block_.bytes(), page_.shape, colours_);
    block_.Keep();
    // Run has already called transferDone when no transfer was pending, so the answer here
    // reflects the source's count.
    return connection_.transferPending() ? ReadResult::MorePages : ReadResult::LastPage;
}

ReadResult Transfer::Run() {
    const std::optional<TW_IMAGEINFO> info = GetImageInfo(connection_);
    if (!info || !Prepare(*info)) return Refuse(TwainMessage::NoImageInfo);
    // Reserved before the first strip is requested, so that a lack of memory is found while the
    // transfer can still be reset.
    if (!block_.Reserve(DibSizeOf(page_.shape))) return Refuse(TwainMessage::NoMemory);
    TW_SETUPMEMXFER setup{};
    if (connection_.CallSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS) {
        connection_.ResetTransfer();
        return ReadResult::Failed;
    }
    const TW_UINT32 preferred = setup.Preferred;
    bufferSize_ = std::max<TW_UINT32>(preferred, 1);
    // The nothrow form returns null, which the next line turns into a message; plain new would
    // throw past the cleanup of the transfer.
    buffer_.reset(new (std::nothrow) std::uint8_t[bufferSize_]);
    if (buffer_ == nullptr) return Refuse(TwainMessage::NoMemory);
    // The library shows its own progress only when the source's indicators are off and the test
    // state does not forbid it. Without it the loop does not pump, so the user cannot cancel from
    // here.
    if (!connection_.indicatorsOn && (CurrentTestState().flags4 & kNoLibraryProgress) == 0) {
        progress_.Show({kProgressSteps, connection_.parent, connection_.showUi,
                        connection_.openedName == "CanoScan 9950F"});
        progressShown_ = true;
    }
    // For this one source the progress is not even pumped until three strips have come, so an
    // earlier press takes effect only then.
    const bool lateCancel = connection_.openedName == "EPSON GT-7400";
    for (;;) {
        // Set up afresh for each request, because the source fills in the fields of the previous
        // one.
        TW_IMAGEMEMXFER strip{};
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, bufferSize_, buffer_.get()};
        const TW_UINT16 rc = connection_.CallSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        // The final strip arrives together with TWRC_XFERDONE and has to be stored like the
        // others.
        if (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE) {
            // Growing comes before Copy, which takes the page's height and row address as they are
            // at that moment.
            if (!page_.lengthKnown && !Grow(rowsDone_ + strip.Rows)) {
                return Fail(TwainMessage::NoMemory);
            }
            Copy(strip);
            ++strips_;
        }
        if (rc == TWRC_SUCCESS) {
            StepProgress();
            if (progressShown_ && !(lateCancel && strips_ < 3) &&
                progress_.Pump() == kCancelPressed) {
                return EndWith(ReadResult::Cancelled);
            }
            continue;
        }
        if (rc == TWRC_XFERDONE) {
            TW_PENDINGXFERS pending{};
            // TWAIN requires each finished transfer to be acknowledged; the count returned tells
            // whether further pages wait. If this fails, the page is given up although all its
            // rows have arrived.
            if (connection_.CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) !=
                TWRC_SUCCESS) {
                return Fail(TwainMessage::EndTransferFailed);
            }
            if (pending.Count == 0) connection_.transferDone();
            if (progressShown_) {
                progress_.Finish();
                // A last chance to cancel: a press noticed here discards the complete page.
                if (progress_.Pump() == kCancelPressed) return EndWith(ReadResult::Cancelled);
                progress_.Close();
            }
            return Done();
        }
        if (rc == TWRC_CANCEL) {
            // For this one source a cancel before the first strip is reported apart from a cancel
            // in the middle of a page.
            const bool early = connection_.openedName == "EPSON GT-9800" && strips_ == 0;
            return EndWith(early ? ReadResult::CancelledBeforeData : ReadResult::Cancelled);
        }
        return Fail(rc == TWRC_FAILURE ? TwainMessage::TransferFailed : TwainMessage::UnknownError);
    }
}

}  // namespace

ReadResult MemoryTransfer(TwainConnection& connection, void** dib, unsigned flags,
                          TransferProgress& progress) {
    // The temporary lives until the result has been worked out; its PageBlock then frees a new
    // block that was not kept.
    return Transfer(connection, dib, flags, progress).Run();
}

}  // namespace twainport
