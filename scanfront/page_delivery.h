// How scanned pages and the end of a scan run reach the owner window: the
// registered message "SENDTWAINPORTDRVMESSAGE", sent synchronously, with the
// code in wParam; the per-page hand-off every page loop runs before it sends
// a page, and the page-limit check before every transfer.
#pragma once

#include <cstdint>

#include "scanfront/scan_state.h"

namespace scanfront {

inline constexpr const char* kPageMessageName = "SENDTWAINPORTDRVMESSAGE";

// The codes of the message (wParam).
enum ScanMessageCode : std::intptr_t {
    ScanMsgPage = 1,       // lParam: one page, a packed DIB block the receiver frees
    ScanMsgDone = 2,       // the run ended normally
    ScanMsgCancelled = 3,  // cancelled, or the page limit reached
    ScanMsgError = 4,      // opening, testing or reading the source failed
    ScanMsgColorPath = 5,  // lParam: a 260-byte block with the next page's colour JPEG path
};

// The registered message's number, registered when the library loads.
int PageMessage();

// Sends one message to the state's owner.
void SendScanMessage(const ScanState& state, ScanMessageCode code, std::intptr_t lParam = 0);

// How a scan run ended. Exactly one end code goes with every run.
enum class ScanEnd { Done, Cancelled, Error };

// Sends the run's end code (2, 3 or 4) and answers the entry point's result
// that agrees with it (1, 0 or -1).
int EndScanRun(const ScanState& state, ScanEnd end);

// The fill value of a page without a resolution: 15748 (400 dpi) in the loops
// that show the source's own user interface, dpi x 10000 / 254 with the
// resolution set on the source elsewhere.
enum class HandOffKind { SourceUi, Conditions };
int FillPelsPerMeter(HandOffKind kind, int dpi);

// The conditions panel's scan types ([CTL PANEL] "SCANTYPE COMBOX INDEX").
inline constexpr int kPanelBlackAndWhite = 0;
inline constexpr int kPanelGrey = 1;
inline constexpr int kPanelColour = 2;

// The bit count of a page's information header; 0 for a block too short to
// hold one.
int PageBitCount(void* page);

// Whether a page of `bitCount` bits is binarised before it is sent.
bool ShouldBinarize(int bitCount, unsigned scanType, int panelScanType, HandOffKind kind);

// The TWAIN library's binarisation (MakeBinaryGazou's form): replaced by
// tests.
using Binarizer = int (*)(void** out, void* dib, int dpi, int threshold, int progress,
                          void** colorPath);
Binarizer CurrentBinarizer();
void InstallBinarizer(Binarizer binarize);  // null: the TWAIN library's

// Binarises `page` into *out through the binarizer; when it succeeds and a
// colour path came back, sends code 5 with it. Answers the binarizer's
// result; `page` stays with the caller.
int SendPageBinarized(const ScanState& state, void** out, void* page, int dpi, int threshold,
                      int showProgress);

// What a page loop knows of the page it hands off.
struct PageHandOff {
    HandOffKind kind = HandOffKind::SourceUi;
    int dpi = 0;        // the resolution set on the source (Conditions)
    int threshold = 0;  // the current density value (Conditions)
    int panelScanType = kPanelBlackAndWhite;
};

// The per-page hand-off: fills a missing resolution, binarises when due, sends
// code 1 with the page and counts the page limit down. The page block passes
// to the receiver; a page whose binarisation fails is sent as scanned.
void HandOffPage(ScanState& state, void* page, const PageHandOff& handOff);

// The check before every transfer: with a page limit of 0, shows
// "最大登録件数を超えました", sets pages to scan to 0 and answers true (the
// caller ends the run with code 3).
bool PageLimitReached(ScanState& state);

// The limit message alone (caption "ｽｷｬﾝ", exclamation icon).
void ShowPageLimitMessage();

}  // namespace scanfront
