/*
 * Prepares scanned pages and passes them to the owner window as messages. HandOffPage fills in a
 * missing resolution, has the page binarised when its kind and scan type call for it, sends it and
 * counts it against the page limit. The same message number carries the end of a run and the path
 * of a colour image, told apart by their code. The binariser can be replaced through a shared
 * pointer, and the window operations come from the installed owner window.
 */
#include "scanfront/page_delivery.h"

#include <cstring>

#include "platform/global_block.h"
#include "platform/prompter.h"
#include "platform/registered_messages.h"
#include "scanfront/owner_window.h"
#include "scanfront/scan_texts.h"

namespace scanfront {
namespace {

// Registered when the library loads.
const int kPageMessage = platform::RegisterMessageName(kPageMessageName);

// 400 dpi.
constexpr std::int32_t kSourceUiPelsPerMeter = 15748;

// The fields of a page's 40-byte information header that the hand-off reads
// and writes.
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kBitCountOffset = 14;
constexpr size_t kXPelsOffset = 24;
constexpr size_t kYPelsOffset = 28;

// A block shorter than the header gives null, so callers must test before touching a field.
std::uint8_t* InfoHeader(void* page) {
    if (GlobalBlockSize(page) < kInfoHeaderBytes) return nullptr;
    return static_cast<std::uint8_t*>(GlobalBlockData(page));
}

template <typename Field>
Field ReadField(const std::uint8_t* header, size_t offset) {
    // Copying the bytes avoids any demand on the alignment of the header inside the block.
    Field value;
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

void WriteField(std::uint8_t* header, size_t offset, std::int32_t value) {
    std::memcpy(header + offset, &value, sizeof value);
}

// The page with its binarisation when that is due and succeeds; the page as
// scanned otherwise.
void* BinarizedOrAsScanned(const ScanState& state, void* page, const PageHandOff& handOff) {
    // Pages from the source's own interface pass 0 for both resolution and threshold, since the
    // panel's values do not apply to them.
    const bool conditions = handOff.kind == HandOffKind::Conditions;
    void* binary = nullptr;
    const int done = SendPageBinarized(state, &binary, page, conditions ? handOff.dpi : 0,
                                       conditions ? handOff.threshold : 0, 1);
    // The scanned page is freed only once a replacement exists. The caller must go on with the
    // returned pointer, as the one it passed in may be gone.
    if (done == 0 || binary == nullptr) return page;
    GlobalBlockFree(page);
    return binary;
}

Binarizer& InstalledBinarizer() {
    static Binarizer installed = nullptr;
    return installed;
}

}  // namespace

int PageMessage() {
    return kPageMessage;
}

void SendScanMessage(const ScanState& state, ScanMessageCode code, std::intptr_t lParam) {
    CurrentOwnerWindow().Send(state.owner, kPageMessage, code, lParam);
}

// Tells the owner how the run ended and returns the matching result: 1 for done, 0 for cancelled,
// -1 for an error.
int EndScanRun(const ScanState& state, ScanEnd end) {
    switch (end) {
        case ScanEnd::Done:
            SendScanMessage(state, ScanMsgDone);
            return 1;
        case ScanEnd::Cancelled:
            SendScanMessage(state, ScanMsgCancelled);
            return 0;
        case ScanEnd::Error:
            break;
    }
    SendScanMessage(state, ScanMsgError);
    return -1;
}

// A page is never delivered without a resolution: a resolution of 0 or
// below on the source falls back to 400 dpi as well.
int FillPelsPerMeter(HandOffKind kind, int dpi) {
    if (kind == HandOffKind::SourceUi || dpi <= 0) return kSourceUiPelsPerMeter;
    // An inch is 254 tenths of a millimetre, so 300 dpi gives 3000000 / 254 = 11811 pixels per
    // metre. The wider type keeps the product from overflowing.
    return static_cast<int>(static_cast<long long>(dpi) * 10000 / 254);
}

// A one-bit page is never converted, and scan type 0 converts any deeper one. For other scan types
// the panel decides, but only for pages scanned under its conditions: an 8-bit page stays grey
// with the panel on grey and is binarised when the panel is on neither grey nor colour.
bool ShouldBinarize(int bitCount, unsigned scanType, int panelScanType, HandOffKind kind) {
    if (bitCount == 1) return false;
    if (kind == HandOffKind::SourceUi) return scanType == 0;
    const bool panelKeepsDepth = panelScanType == kPanelGrey || panelScanType == kPanelColour;
    return scanType == 0 || !panelKeepsDepth;
}

// Installing null brings MakeBinaryGazou back.
Binarizer CurrentBinarizer() {
    Binarizer installed = InstalledBinarizer();
    return installed != nullptr ? installed : &MakeBinaryGazou;
}

void InstallBinarizer(Binarizer binarize) {
    InstalledBinarizer() = binarize;
}

int SendPageBinarized(const ScanState& state, void** out, void* page, int dpi, int threshold,
                      int showProgress) {
    void* colorPath = nullptr;
    const int result = CurrentBinarizer()(out, page, dpi, threshold, showProgress, &colorPath);
    // The path goes out before this returns, so the owner receives it ahead of the page it belongs
    // to. A failed conversion reports no path.
    if (result != 0 && colorPath != nullptr) {
        SendScanMessage(state, ScanMsgColorPath, reinterpret_cast<std::intptr_t>(colorPath));
    }
    return result;
}

int PageBitCount(void* page) {
    const std::uint8_t* header = InfoHeader(page);
    // 0 stands for a page without a readable header.
    return header != nullptr ? ReadField<std::uint16_t>(header, kBitCountOffset) : 0;
}

void HandOffPage(ScanState& state, void* page, const PageHandOff& handOff) {
    if (std::uint8_t* header = InfoHeader(page)) {
        // The horizontal value decides for both: when it is 0 both are overwritten, otherwise both
        // stay. This happens before binarising so that the binariser receives a page with its
        // resolution set.
        if (ReadField<std::int32_t>(header, kXPelsOffset) == 0) {
            const std::int32_t fill = FillPelsPerMeter(handOff.kind, handOff.dpi);
            WriteField(header, kXPelsOffset, fill);
            WriteField(header, kYPelsOffset, fill);
        }
        if (ShouldBinarize(PageBitCount(page), state.scanType, handOff.panelScanType,
                           handOff.kind)) {
            // The old block may be freed here, so `header` must not be used after this line.
            page = BinarizedOrAsScanned(state, page, handOff);
        }
    }
    // A page too short for a header is sent untouched. The block is not freed here after sending.
    SendScanMessage(state, ScanMsgPage, reinterpret_cast<std::intptr_t>(page));
    // Only a positive limit counts down. It stops at 0, which PageLimitReached reports, while a
    // negative limit never changes and so never ends a scan.
    if (state.pageLimit > 0) --state.pageLimit;
}

void ShowPageLimitMessage() {
    platform::Warn(kPageLimitText, kScanCaption);
}

bool PageLimitReached(ScanState& state) {
    if (state.pageLimit != 0) return false;
    ShowPageLimitMessage();
    // Clearing the pages to scan as well leaves no remainder for a caller that looks only at that
    // count.
    state.pagesToScan = 0;
    return true;
}

}  // namespace scanfront
