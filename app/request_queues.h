// The requests of other processes and of the command line that wait for the
// main frame to run them: a hot scan (several collapse into one) and three
// first-in first-out queues of command lines. `RequestsBusy` is set from the
// start, so that what arrives during start-up is only queued; the drain that
// runs the queues clears it.
#pragma once

#include <string>
#include <vector>

#include "app/hand_over.h"

struct RequestQueues {
    bool RequestsBusy = true;
    bool HotScanPending = false;
    std::vector<std::string> MigrationQueue;
    std::vector<std::string> ImportDescriptionQueue;
    std::vector<std::string> CommandLineQueue;

    // Queues the request by its kind; a request of kind None queues nothing.
    void Add(const HandOverRequest& request);
};
