// Every benchmark program ends its run with how the program's work compares
// with a peer doing the same work in the same run (an outside program, a
// plain Qt window, the bare decode of the same pictures). A program
// registers its comparisons at namespace scope:
//
//   const bool compared = ComparePeer({.ours = "BM_Select", .peer = "BM_Decode",
//                                      .goal = 1.5});
//
// and the shared main prints one line per comparison after the usual
// report, the last line holding them all.
#pragma once

#include <string>

struct PeerComparison {
    // Benchmark names as the report prints them; a name also matches the
    // runs of its arguments ("Load/jpeg" matches "Load/jpeg/300").
    std::string ours;
    std::string peer;
    // The most `ours` may take as a multiple of `peer`; 0 when there is no goal.
    double goal = 0;
    // The most `ours` may take in seconds, whatever the peer takes; 0 when
    // there is no such goal.
    double goalSeconds = 0;
    // Work units in one iteration of `ours` per unit of `peer` (for a whole
    // batch against one file of it, say): the ratio is per unit.
    double oursPerPeer = 1;
};

bool ComparePeer(PeerComparison comparison);
