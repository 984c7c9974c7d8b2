/*
 * Turns a mode number into a row of settings and writes that row into the scan state. When the row
 * depends on paper in the feeder, the source is opened and asked first, so a failure there leaves
 * the mode, page count and feeder choice untouched. A default source name filled in on the way
 * does stay in the state.
 */
#include "scanfront/scan_mode.h"

#include "scanfront/twain_source.h"
#include "twainport/twain_port.h"

namespace scanfront {

ModeRow ModeRowOf(int mode) {
    switch (mode) {
        case -230:
            return {.storedMode = -100,
                    .pagesToScan = kAllPages,
                    .setsFeeder = true,
                    .feederChoice = kFeederOn,
                    .asksPaper = true,
                    .pagesWithoutPaper = 1};
        case -220:
            return {.storedMode = -100,
                    .pagesToScan = 1,
                    .setsFeeder = true,
                    .feederChoice = kFeederOn,
                    .asksPaper = true};
        case -210:
            return {.storedMode = -100,
                    .pagesToScan = 1,
                    .setsFeeder = true,
                    .feederChoice = kFeederOff};
        case -200:
            return {.storedMode = -200, .pagesToScan = 1};
        case -120:
            return {.storedMode = -100,
                    .pagesToScan = kAllPages,
                    .setsFeeder = true,
                    .feederChoice = kFeederOff};
        case -110:
            return {.storedMode = -100,
                    .pagesToScan = kAllPages,
                    .setsFeeder = true,
                    .feederChoice = kFeederOn};
        case -100:
            return {.storedMode = -100,
                    .pagesToScan = kAllPages,
                    .setsFeeder = true,
                    .feederChoice = kFeederAsPanel};
        default:
            // Any other mode doubles as the page count: mode 3 stores 3 and scans 3 pages, with
            // the feeder choice kept.
            return {.storedMode = mode, .pagesToScan = mode};
    }
}

void ApplyMode(ScanState& state, const ModeRow& row, int paperAnswer) {
    state.mode = row.storedMode;
    state.pagesToScan = row.pagesToScan;
    if (row.setsFeeder) state.feederChoice = row.feederChoice;
    // Only an answer of 0 gets past this line. Mode -230 then drops from kAllPages to 1 page with
    // the feeder off, while -220 keeps its single page.
    if (!row.asksPaper || paperAnswer != 0) return;
    state.feederChoice = kFeederOff;
    if (row.pagesWithoutPaper != 0) state.pagesToScan = row.pagesWithoutPaper;
}

bool NormalizeMode(ScanState& state, int mode) {
    const ModeRow row = ModeRowOf(mode);
    if (!row.asksPaper) {
        ApplyMode(state, row);
        return true;
    }
    if (state.sourceName.empty()) {
        const std::optional<std::string> source = DefaultTwainSource();
        if (!source) return false;
        state.sourceName = *source;
    }
    if (OpenTwain(state.owner, state.sourceName.c_str()) <= 0) return false;
    const int paper = GetOnPaperTwainADF();
    // Closed whatever the answer was, before ScanWithOwnDialog goes on to test the same source.
    CloseTwain();
    ApplyMode(state, row, paper);
    return true;
}

}  // namespace scanfront
