// The runs of queued requests as the program binds them for the main
// frame's drain: each run works with the windows `host` gives
// (import/outside/outside_requests.h); a failure that escapes a run (an
// exception) is told to the user and ends it.
#pragma once

#include "app/core/request_runs.h"

class OutsideRequestHost;

class OutsideRequestRuns final : public RequestRuns {
public:
    explicit OutsideRequestRuns(OutsideRequestHost& host) : host_(host) {}

    void RunFb2Migration(const std::string& request) override;
    void RunQlpImport(const std::string& request) override;
    void RunCommandLineImport(const std::string& request) override;

private:
    OutsideRequestHost& host_;
};
