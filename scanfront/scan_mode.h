// Mode normalisation: the mode argument of a scan entry decides how many
// pages are scanned, whether the feeder is used and whether the own dialog is
// shown. Modes -230 and -220 ask the source whether the feeder holds paper.
#pragma once

#include "scanfront/scan_state.h"

namespace scanfront {

// The fields a mode writes into the scan state; "unchanged" keeps what the
// previous run left.
struct ModeRow {
    int storedMode = 0;
    int pagesToScan = kAllPages;
    bool setsFeeder = false;  // false: the feeder choice stays unchanged
    int feederChoice = kFeederAsPanel;
    bool asksPaper = false;     // -230, -220: the feeder is asked for paper
    int pagesWithoutPaper = 0;  // pages to scan when it holds none (0: unchanged)
};

ModeRow ModeRowOf(int mode);

// The answer of GetOnPaperTwainADF: 1 paper, 0 none, -1 cannot be read
// (most devices have no sensor); only 0 turns the feeder off.
inline constexpr int kPaperUnknown = -1;

// Writes the row into the state; for a mode that asks, applies the answer.
void ApplyMode(ScanState& state, const ModeRow& row, int paperAnswer = kPaperUnknown);

// Normalises `mode` into the state. For -230 and -220 an empty source name is
// first replaced by the default source, which is opened, asked for paper and
// closed again. False when there is no default source or it does not open:
// the caller ends the run with code 4 and -1.
bool NormalizeMode(ScanState& state, int mode);

}  // namespace scanfront
