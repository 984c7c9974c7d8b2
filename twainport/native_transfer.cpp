/*
 * Fetches one page from the source as a complete DIB. NativeTransfer reads the image information
 * first and turns away a refused format before any data moves, then requests the image,
 * acknowledges it with MSG_ENDXFER and has FinishImage check and patch the block. The pending
 * count returned by that acknowledgement decides between LastPage and MorePages.
 */
#include "twainport/native_transfer.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/global_block.h"
#include "twainport/capability_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/dib_block.h"
#include "twainport/image_info.h"
#include "twainport/twain_messages.h"

namespace twainport {
namespace {

constexpr std::uint32_t kRefuseBlackAndWhite = 1;
constexpr std::uint32_t kRefuseGrey = 2;
constexpr std::uint32_t kRefusePalette = 4;
constexpr std::uint32_t kRefuseRgb = 8;

bool PixelTypeIs(TwainConnection& connection, TW_UINT32 pixelType) {
    return GetCurrentCapability(connection, ICAP_PIXELTYPE) == pixelType;
}

// Compression and depths other than 1, 8 and 24 are refused whatever the mask says. An 8-bit page
// may be grey or palette, so depth alone settles it only when both are refused; otherwise the
// source is asked for its current pixel type. With mask 2, an 8-bit palette page passes and a grey
// one does not.
bool Refused(TwainConnection& connection, const TW_IMAGEINFO& info) {
    const std::uint32_t mask = connection.refusedTypes;
    const int bits = info.BitsPerPixel;
    if (info.Compression != TWCP_NONE || (bits != 1 && bits != 8 && bits != 24)) return true;
    return ((mask & kRefuseBlackAndWhite) != 0 && bits == 1) ||
           (bits == 8 && (mask & kRefuseGrey) != 0 && (mask & kRefusePalette) != 0) ||
           ((mask & kRefuseGrey) != 0 && PixelTypeIs(connection, TWPT_GRAY)) ||
           ((mask & kRefusePalette) != 0 && PixelTypeIs(connection, TWPT_PALETTE)) ||
           ((mask & kRefuseRgb) != 0 && bits == 24);
}

// What the user is asked to set the source to.
std::string RefusalText(const TW_IMAGEINFO& info, std::uint32_t mask) {
    std::string text;
    const auto add = [&text](const char* part) {
        if (!text.empty()) text += "／";
        text += part;
    };
    if (info.Compression != TWCP_NONE) add("非圧縮");
    if (mask == 0) {
        add("白黒２値/ｸﾞﾚｰｽｹｰﾙ(8bit)/ｶﾗｰ(8bit,24bit)");
    } else {
        const char* types[] = {"白黒２値", "ｸﾞﾚｰｽｹｰﾙ", "256色ｶﾗｰ", "ﾌﾙｶﾗｰ(24bit)"};
        // Bit i of the mask belongs to entry i, so the order must follow the kRefuse constants.
        // Mask 5 has bits 0 and 2 set, which leaves entries 1 and 3, grey and 24-bit colour.
        for (int i = 0; i < 4; ++i) {
            if ((mask & (1u << i)) == 0) add(types[i]);
        }
    }
    return text + "に設定してください";
}

struct HeaderFields {
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bitCount;
    std::uint32_t colours;
};

// Gives the source's DIB the resolution and, when asked, top-down rows;
// false when its header does not describe what the block holds.
bool FinishImage(void* image, int xPixelsPerMetre, int yPixelsPerMetre, bool topDown) {
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(image));
    const std::uint64_t size = GlobalBlockSize(image);
    if (bytes == nullptr || size < kDibHeaderSize) return false;
    HeaderFields header{};
    std::memcpy(&header.width, bytes + 4, 4);
    std::memcpy(&header.height, bytes + 8, 4);
    std::memcpy(&header.bitCount, bytes + 14, 2);
    std::memcpy(&header.colours, bytes + 32, 4);
    // A negative height, the DIB mark for top-down rows, is refused too, so the rows are bottom-up
    // from here on.
    if (header.width <= 0 || header.height <= 0 || header.colours > 256) return false;
    // Zero stands for the full table of the depth: 256 entries at 8 bits, which puts the rows 1024
    // bytes past the header. At 24 bits zero stays zero and the rows follow the header directly.
    if (header.colours == 0 && header.bitCount <= 8) header.colours = 1u << header.bitCount;
    const std::uint64_t stride =
        DibStrideOf(static_cast<std::uint64_t>(header.width), header.bitCount);
    const std::uint64_t rowsAt = kDibHeaderSize + 4ull * header.colours;
    if (rowsAt + stride * static_cast<std::uint64_t>(header.height) > size) return false;
    const std::int32_t ppm[2] = {xPixelsPerMetre, yPixelsPerMetre};
    std::memcpy(bytes + 24, ppm, sizeof ppm);
    if (!topDown) return true;
    if (header.bitCount <= 8) std::memcpy(bytes + 32, &header.colours, 4);
    // The height field stays positive, so the header itself does not tell that the rows are now
    // top-down.
    FlipRows(bytes + rowsAt, stride, static_cast<std::uint64_t>(header.height));
    return true;
}

// For failures after the image has been requested; the earlier exits call ResetTransfer instead.
ReadResult FailTransfer(TwainConnection& connection, TwainMessage message) {
    ShowTwainMessage(message);
    connection.EndTransfer();
    return ReadResult::Failed;
}

}  // namespace

ReadResult NativeTransfer(TwainConnection& connection, void** dib, unsigned flags) {
    const std::optional<TW_IMAGEINFO> info = GetImageInfo(connection);
    if (!info) {
        connection.ResetTransfer();
        ShowTwainMessage(TwainMessage::NoImageInfo);
        return ReadResult::Failed;
    }
    const std::optional<TW_UINT16> units = CurrentUnits(connection);
    const int xPixelsPerMetre = PixelsPerMetre(FromFix32(info->XResolution), units);
    const int yPixelsPerMetre = PixelsPerMetre(FromFix32(info->YResolution), units);
    if (Refused(connection, *info)) {
        connection.ResetTransfer();
        ShowTwainWarning(RefusalText(*info, connection.refusedTypes));
        return ReadResult::Failed;
    }
    TW_HANDLE handle = nullptr;
    const TW_UINT16 rc = connection.CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    // Takes ownership before the result is examined, so the early returns below free whatever the
    // source delivered.
    platform::UniqueGlobalBlock image(handle);
    if (rc == TWRC_CANCEL) {
        connection.EndTransfer();
        return ReadResult::Cancelled;
    }
    if (rc == TWRC_FAILURE) return FailTransfer(connection, TwainMessage::TransferFailed);
    if (rc != TWRC_XFERDONE) return FailTransfer(connection, TwainMessage::UnknownError);
    TW_PENDINGXFERS pending{};
    if (connection.CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) !=
        TWRC_SUCCESS) {
        return FailTransfer(connection, TwainMessage::EndTransferFailed);
    }
    if (pending.Count == 0) connection.transferDone();
    if (image == nullptr ||
        !FinishImage(image.get(), xPixelsPerMetre, yPixelsPerMetre, (flags & kReadTopDown) != 0)) {
        return FailTransfer(connection, TwainMessage::EndTransferFailed);
    }
    // The old block is given up only here; after any failure above, *dib still holds what the
    // caller passed in.
    GlobalBlockFree(*dib);
    *dib = image.release();
    return pending.Count == 0 ? ReadResult::LastPage : ReadResult::MorePages;
}

}  // namespace twainport
