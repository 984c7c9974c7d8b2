// The requests of other processes and of the command line that wait for the
// main frame to run them: a hot scan (several collapse into one) and three
// first-in first-out queues of command lines. `RequestsBusy` is set from the
// start, so that what arrives during start-up is only queued; the drain that
// runs the queues clears it.
#pragma once

#include <string>
#include <vector>

#include "app/core/hand_over.h"
#include "app/core/request_runs.h"

struct RequestQueues {
    bool RequestsBusy = true;
    bool HotScanPending = false;
    std::vector<std::string> MigrationQueue;
    std::vector<std::string> ImportDescriptionQueue;
    std::vector<std::string> CommandLineQueue;
    // Set while a drain runs.
    bool Draining = false;

    // Queues the request by its kind; a request of kind None queues nothing.
    void Add(const HandOverRequest& request);
};

// What runs the requests: the hot scan and the import's runs.
class RequestRunner : public RequestRuns {
public:
    virtual void HotScan() = 0;
    // Whether a hot scan can run now; one that cannot stays pending.
    virtual bool CanHotScan() const { return true; }
};

// Runs the queued requests one at a time, always the first of the first
// kind that has one, in the order hot scan, migration, import description,
// command-line import, until none is left; a hot scan that cannot run now
// stays pending for a later drain while the other requests run, and is not
// tried again by this one. `RequestsBusy` is set meanwhile
// and cleared at the end. Requests queued while one runs are taken up when
// it ends. Called while a drain runs (by work that a request started), it
// only leaves `RequestsBusy` set: the running drain goes on.
void DrainRequests(RequestQueues& queues, RequestRunner& runner);
